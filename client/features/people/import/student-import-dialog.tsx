import { useTranslation } from 'react-i18next'
import { CircleAlert, FileDown, Upload } from 'lucide-react'
import { downloadText } from '../../../data/values/csv'
import { cn } from '../../../ui/cn'
import { Button } from '../../../ui/button'
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle } from '../../../ui/dialog'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../../ui/table'
import { IMPORT_TEMPLATE_FILE, IMPORT_TEMPLATE_TEXT, importable } from './student-csv'
import type { ImportRow } from './student-csv'

export function downloadImportTemplate(): void {
  downloadText(IMPORT_TEMPLATE_TEXT, IMPORT_TEMPLATE_FILE, 'text/csv;charset=utf-8;')
}

export interface StudentImportDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  rows: ImportRow[] | null
  fileName: string
  /** Set when the chosen file could not be read; the preview is then empty. */
  readError: boolean
  onFile: (file: File) => void
  onConfirm: () => void
  isPending: boolean
}

export function StudentImportDialog({
  open,
  onOpenChange,
  rows,
  fileName,
  readError,
  onFile,
  onConfirm,
  isPending,
}: StudentImportDialogProps) {
  const { t } = useTranslation()
  const all = rows ?? []
  const ready = all.filter(importable).length
  const skipped = all.length - ready
  const warned = all.some((row) => importable(row) && row.errors.length > 0)
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="sm:max-w-3xl">
        <DialogHeader>
          <DialogTitle>{t('students.import.title')}</DialogTitle>
        </DialogHeader>
        <div className="flex flex-wrap items-center gap-3">
          <label className="flex min-w-0 flex-1 cursor-pointer items-center gap-2 rounded-lg border border-dashed px-4 py-3 text-sm hover:bg-muted/50">
            <Upload className="size-4 shrink-0" />
            <span className="truncate">{fileName || t('students.import.chooseFile')}</span>
            <input
              type="file"
              accept=".csv,text/csv"
              className="sr-only"
              data-testid="student-import-file"
              onChange={(event) => {
                const file = event.target.files?.[0]
                // Cleared so that choosing the same file again is read again.
                event.target.value = ''
                if (file) onFile(file)
              }}
            />
          </label>
          <Button type="button" variant="outline" onClick={downloadImportTemplate}>
            <FileDown className="size-4" />
            {t('students.import.template')}
          </Button>
        </div>
        {readError ? (
          <p role="alert" className="text-sm text-destructive">
            {t('students.import.readError', { name: fileName })}
          </p>
        ) : null}
        {all.length > 0 ? (
          <div className="space-y-3">
            <p className="text-sm">
              <span className="font-medium">{t('students.import.readyCount', { count: ready })}</span>
              {skipped > 0 ? (
                <span className="ml-3 text-destructive">{t('students.import.skippedCount', { count: skipped })}</span>
              ) : null}
            </p>
            <div className="max-h-72 overflow-auto rounded-lg border">
              <Table>
                <TableHeader>
                  <TableRow>
                    <TableHead>{t('students.import.line')}</TableHead>
                    <TableHead>{t('students.name')}</TableHead>
                    <TableHead>{t('students.grade')}</TableHead>
                    <TableHead>{t('students.status')}</TableHead>
                    <TableHead>{t('students.import.notes')}</TableHead>
                  </TableRow>
                </TableHeader>
                <TableBody>
                  {all.map((row) => {
                    const skip = !importable(row)
                    return (
                      <TableRow key={row.line} className={cn(skip && 'bg-destructive/10')}>
                        <TableCell className="tabular-nums">{row.line}</TableCell>
                        <TableCell>{`${row.first_name} ${row.last_name}`}</TableCell>
                        <TableCell>{row.grade_level ?? '—'}</TableCell>
                        <TableCell>{row.status}</TableCell>
                        <TableCell className={cn('text-xs', skip ? 'text-destructive' : 'text-muted-foreground')}>
                          {row.errors.length ? (
                            <span className="inline-flex items-center gap-1">
                              <CircleAlert className="size-3.5 shrink-0" />
                              {row.errors.join('; ')}
                            </span>
                          ) : null}
                        </TableCell>
                      </TableRow>
                    )
                  })}
                </TableBody>
              </Table>
            </div>
            {warned ? <p className="text-xs text-muted-foreground">{t('students.import.warnHint')}</p> : null}
          </div>
        ) : null}
        <DialogFooter>
          <Button type="button" onClick={onConfirm} disabled={ready === 0 || isPending}>
            {isPending ? t('students.import.importing') : t('students.import.confirm', { count: ready })}
          </Button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  )
}
