import { errorText } from '../../../core/error-text'
import { i18n } from '../../../i18n/i18n'
import { useMutation, useQueryClient } from '@tanstack/react-query'
import { backendClient } from '../../../core/backend/backend-client'
import { isDesktop } from '../../../data/store/desktop'
import type { Insert } from '../../../data/schema/database'
import { enqueueWrite } from '../../../data/sync/outbox'
import { importable } from './student-csv'
import type { ImportRow } from './student-csv'

export const IMPORT_BATCH_SIZE = 500

export interface ImportWriter {
  /** Browser: inserts one slice, failing with the backend's message. */
  insertSlice?: (records: StudentInsert[]) => Promise<void>
  /** Desktop shell: one mirror and outbox insert. */
  enqueue?: (record: StudentInsert) => Promise<void>
}

type StudentInsert = Insert<'students'> & { id: string }

function studentRecord(row: ImportRow, schoolId: string): StudentInsert {
  return {
    id: crypto.randomUUID(),
    school_id: schoolId,
    first_name: row.first_name,
    last_name: row.last_name,
    grade_level: row.grade_level,
    status: row.status,
    email: row.email,
    phone: row.phone,
    guardian_name: row.guardian_name,
    guardian_phone: row.guardian_phone,
  }
}

/** Names the rows already written, so a second run can leave them out instead of doubling them. */
function stoppedError(written: ImportRow[], cause: unknown): Error {
  const values = { written: written.length, reason: errorText(cause) }
  const first = written.at(0)
  const last = written.at(-1)
  return new Error(
    first && last
      ? i18n.t('students.import.stoppedAtLines', { ...values, first: first.line, last: last.line })
      : i18n.t('students.import.stopped', values),
  )
}

/** Writes the rows with both names in order, 500 per slice; returns how many were written. */
export async function importStudentRows(
  schoolId: string,
  rows: readonly ImportRow[],
  writer: ImportWriter,
): Promise<number> {
  const ready = rows.filter(importable)
  let written = 0
  for (let start = 0; start < ready.length; start += IMPORT_BATCH_SIZE) {
    const slice = ready.slice(start, start + IMPORT_BATCH_SIZE)
    const records = slice.map((row) => studentRecord(row, schoolId))
    if (writer.enqueue) {
      for (const record of records) {
        try {
          await writer.enqueue(record)
        } catch (error) {
          throw stoppedError(ready.slice(0, written), error)
        }
        written += 1
      }
    } else if (writer.insertSlice) {
      try {
        await writer.insertSlice(records)
      } catch (error) {
        throw stoppedError(ready.slice(0, written), error)
      }
      written += slice.length
    }
  }
  return written
}

function currentWriter(): ImportWriter {
  if (isDesktop()) return { enqueue: (record) => enqueueWrite('students', 'insert', String(record.id), record, null) }
  return {
    insertSlice: async (records) => {
      const { error } = await backendClient.from('students').insert(records)
      if (error) throw new Error(error.message)
    },
  }
}

export function useImportStudents() {
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: ({ schoolId, rows }: { schoolId: string; rows: readonly ImportRow[] }) =>
      importStudentRows(schoolId, rows, currentWriter()),
    // A stopped import has still written its earlier slices, so the list is read again either way.
    onSettled: () => queryClient.invalidateQueries({ queryKey: ['students'] }),
  })
}
