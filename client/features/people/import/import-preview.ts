import { createLatestGate } from '../../../data/hooks/latest-request'
import { readFileText, readImportRows } from './student-csv'
import type { ImportRow } from './student-csv'

export interface ImportPreview {
  rows: ImportRow[] | null
  fileName: string
  /** The chosen file could not be read; nothing of an earlier file stays to be imported. */
  readError: boolean
}

export const NO_IMPORT: ImportPreview = { rows: null, fileName: '', readError: false }

/**
 * Reads each chosen file into the preview. The previous preview goes the moment another file is
 * chosen, and a slower read of an earlier file never replaces the later one.
 */
export function createImportPreview(
  show: (preview: ImportPreview) => void,
  read: (file: File) => Promise<string> = readFileText,
) {
  const gate = createLatestGate()
  return async (file: File) => {
    const current = gate.begin()
    show({ rows: null, fileName: file.name, readError: false })
    try {
      const rows = readImportRows(await read(file))
      if (current()) show({ rows, fileName: file.name, readError: false })
    } catch {
      if (current()) show({ rows: null, fileName: file.name, readError: true })
    }
  }
}
