import { csvUnguard } from '../../../data/values/csv'
import { i18n } from '../../../i18n/i18n'
import type { StudentStatus } from '../students/student-model'

/** Reads CSV text into records of cells; quoted sections may hold commas, quotes and line breaks. */
export function parseCsv(text: string): string[][] {
  const records: string[][] = []
  let record: string[] = []
  let cell = ''
  let quoted = false
  const endCell = () => {
    record.push(cell)
    cell = ''
  }
  const endRecord = () => {
    endCell()
    if (record.some((value) => value.trim() !== '')) records.push(record)
    record = []
  }
  for (let i = 0; i < text.length; i += 1) {
    const char = text[i]
    if (quoted) {
      if (char !== '"') cell += char
      else if (text[i + 1] === '"') {
        cell += '"'
        i += 1
      } else quoted = false
    } else if (char === '"') quoted = true
    else if (char === ',') endCell()
    else if (char === '\n') endRecord()
    else if (char === '\r') {
      if (text[i + 1] === '\n') i += 1
      endRecord()
    } else cell += char
  }
  if (cell !== '' || record.length > 0) endRecord()
  return records
}

export type ImportColumn =
  'first_name' | 'last_name' | 'grade_level' | 'status' | 'email' | 'phone' | 'guardian_name' | 'guardian_phone'

export const IMPORT_HEADER_ALIASES: Readonly<Record<string, ImportColumn>> = {
  'first name': 'first_name',
  firstname: 'first_name',
  'last name': 'last_name',
  lastname: 'last_name',
  grade: 'grade_level',
  'grade level': 'grade_level',
  status: 'status',
  email: 'email',
  phone: 'phone',
  guardian: 'guardian_name',
  'guardian name': 'guardian_name',
  'guardian phone': 'guardian_phone',
}

export interface ImportRow {
  line: number
  first_name: string
  last_name: string
  grade_level: string | null
  status: StudentStatus
  email: string | null
  phone: string | null
  guardian_name: string | null
  guardian_phone: string | null
  errors: string[]
}

const EMAIL = /^\S+@\S+\.\S+$/

/** Maps the header through the aliases and checks each later record, with notes for the preview. */
export function readImportRows(text: string): ImportRow[] {
  const [header, ...records] = parseCsv(text)
  if (!header) return []
  const position = new Map<ImportColumn, number>()
  header.forEach((cell, index) => {
    const column = IMPORT_HEADER_ALIASES[cell.trim().toLowerCase()]
    if (column) position.set(column, index)
  })
  return records.map((record, index) => {
    const value = (column: ImportColumn) => {
      const at = position.get(column)
      return at === undefined ? '' : csvUnguard((record[at] ?? '').trim())
    }
    const orNull = (column: ImportColumn) => value(column) || null
    const errors: string[] = []
    const first = value('first_name')
    const last = value('last_name')
    if (!first) errors.push(i18n.t('students.import.missingFirstName'))
    if (!last) errors.push(i18n.t('students.import.missingLastName'))
    const statusText = value('status')
    const status: StudentStatus = statusText.toLowerCase() === 'inactive' ? 'inactive' : 'active'
    if (statusText && status === 'active' && statusText.toLowerCase() !== 'active')
      errors.push(i18n.t('students.import.unknownStatus', { value: statusText }))
    const email = orNull('email')
    if (email && !EMAIL.test(email)) errors.push(i18n.t('students.import.invalidEmail'))
    return {
      line: index + 2,
      first_name: first,
      last_name: last,
      grade_level: orNull('grade_level'),
      status,
      email,
      phone: orNull('phone'),
      guardian_name: orNull('guardian_name'),
      guardian_phone: orNull('guardian_phone'),
      errors,
    }
  })
}

export const importable = (row: ImportRow) => row.first_name !== '' && row.last_name !== ''

export const IMPORT_COLUMNS = [
  'First name',
  'Last name',
  'Grade',
  'Status',
  'Email',
  'Phone',
  'Guardian',
  'Guardian phone',
] as const

export const IMPORT_TEMPLATE_FILE = 'students-import-template.csv'

export const IMPORT_TEMPLATE_TEXT = [
  IMPORT_COLUMNS.join(','),
  ['Sample', 'Student', 'Grade 7', 'active', '', '', 'Sample Guardian', '000000000'].join(','),
].join('\n')

/**
 * The file's text as UTF-8 without a leading byte-order mark. Bytes that are not UTF-8 (a
 * spreadsheet saved in another encoding, a binary file) fail the read instead of importing
 * names with replacement characters.
 */
export async function readFileText(file: Blob): Promise<string> {
  const text = new TextDecoder('utf-8', { fatal: true }).decode(await file.arrayBuffer())
  return text.charCodeAt(0) === 0xfeff ? text.slice(1) : text
}
