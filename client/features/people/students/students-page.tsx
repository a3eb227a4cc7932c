import { useCallback, useDeferredValue, useMemo, useState } from 'react'
import { Link, useNavigate } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { Download, GraduationCap, Plus, Upload, UserCheck, Users, Wallet } from 'lucide-react'
import { errorText } from '../../../core/error-text'
import { useDeleteRecord, useSaveRecord, useStudents } from '../../../data/hooks/core-queries'
import { formatMoney } from '../../../data/values/format'
import { useProfile } from '../../../data/hooks/profile'
import { Button } from '../../../ui/button'
import { EmptyState } from '../../../ui/empty-state'
import { FilterBar, FilterSelect, SwitchableList } from '../../../ui/list-controls'
import type { ListView } from '../../../ui/list-controls'
import { SelectItem } from '../../../ui/select'
import { TableSkeleton } from '../../../ui/skeletons'
import { SummaryCard } from '../../../ui/summary-card'
import { Table, TableCell, TableHead, TableHeader, TableRow } from '../../../ui/table'
import { WindowedGrid, WindowedTableBody } from '../../../ui/windowed-list'
import { toast } from '../../../ui/toaster'
import { ReadFailed, combineStatus, readStatus, RowValue } from '../../../ui/query-state'
import { useSubmitOnce } from '../../../ui/use-submit-once'
import { StudentImportDialog } from '../import/student-import-dialog'
import { useImportStudents } from '../import/import-students'
import { createImportPreview, NO_IMPORT } from '../import/import-preview'
import type { ImportPreview } from '../import/import-preview'
import { importable } from '../import/student-csv'
import {
  BalanceCell,
  StatusBadge,
  StudentActions,
  StudentAttendanceBar,
  StudentAvatar,
  StudentCard,
} from './student-cells'
import { StudentDialog } from './student-dialog'
import { exportStudentsCsv } from './student-export'
import { filterStudents, gradeOptions, studentFigures } from './student-filters'
import { EMPTY_STUDENT_FORM, formFromStudent, fullName, studentValues } from './student-model'
import type { Student, StudentForm } from './student-model'
import { useStudentInsights } from './use-student-insights'
import { useConfirm } from '../../../ui/confirm-dialog'

const STUDENT_KEYS = [['students']]

// One empty list while loading, so the memoised views below are not recomputed on every render.
const NO_STUDENTS: Student[] = []

export function StudentsPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const { data: profile } = useProfile()
  const studentsRead = useStudents()
  const { data } = studentsRead
  const students = (data ?? NO_STUDENTS) as Student[]
  const { insights, read: insightsRead } = useStudentInsights()
  const listRead = readStatus(studentsRead)
  const save = useSaveRecord('students', STUDENT_KEYS)
  const once = useSubmitOnce()
  const remove = useDeleteRecord('students', STUDENT_KEYS)
  const { confirm, dialog } = useConfirm()
  const importer = useImportStudents()
  const importOnce = useSubmitOnce()

  const [search, setSearch] = useState('')
  const [grade, setGrade] = useState('all')
  const [status, setStatus] = useState('all')
  const [view, setView] = useState<ListView>('table')
  const [dialogOpen, setDialogOpen] = useState(false)
  const [editing, setEditing] = useState<Student | null>(null)
  const [form, setForm] = useState<StudentForm>(EMPTY_STUDENT_FORM)
  const [importOpen, setImportOpen] = useState(false)
  const [imported, setImported] = useState<ImportPreview>(NO_IMPORT)
  const chooseFile = useMemo(() => createImportPreview(setImported), [])

  // The field follows each keystroke at once; the list follows when React has time.
  const query = useDeferredValue(search)
  const filtered = useMemo(
    () => filterStudents(students, { search: query, grade, status }),
    [students, query, grade, status],
  )
  const grades = useMemo(() => gradeOptions(students), [students])
  const figures = useMemo(() => studentFigures(students, insights), [students, insights])

  const openAdd = () => {
    setEditing(null)
    setForm(EMPTY_STUDENT_FORM)
    setDialogOpen(true)
  }
  // The row actions keep their identity across keystrokes, so typing in search re-renders no row.
  const openEdit = useCallback((student: Student) => {
    setEditing(student)
    setForm(formFromStudent(student))
    setDialogOpen(true)
  }, [])
  const submit = () => {
    const schoolId = profile?.school_id
    if (!schoolId) return
    void once.submit(async () => {
      await save.mutateAsync({ id: editing?.id, newId: once.newId(), values: studentValues(form, schoolId) })
      toast.success(editing ? t('students.saved') : t('students.created'))
      setDialogOpen(false)
    }, t('students.saveError'))
  }
  const { mutate: deleteStudent } = remove
  const confirmDelete = useCallback(
    async (student: Student) => {
      if (
        !(await confirm({
          title: t('students.confirmDelete', { name: fullName(student) }),
          body: t('common.confirm.student'),
        }))
      )
        return
      deleteStudent(student.id, {
        onSuccess: () => toast.success(t('students.deleted')),
        onError: (error) => toast.error(errorText(error, t('students.deleteError'))),
      })
    },
    [confirm, deleteStudent, t],
  )

  const openImport = () => {
    setImported(NO_IMPORT)
    setImportOpen(true)
  }
  const confirmImport = () => {
    const schoolId = profile?.school_id
    const rows = imported.rows ?? []
    if (!schoolId || !rows.some(importable)) return
    void importOnce.submit(async () => {
      const count = await importer.mutateAsync({ schoolId, rows })
      toast.success(t('students.import.success', { count }))
      setImportOpen(false)
    }, t('students.import.error'))
  }

  const renderCard = useCallback(
    (student: Student) => (
      <StudentCard
        key={student.id}
        student={student}
        insight={insights.get(student.id)}
        insightsRead={insightsRead}
        onEdit={openEdit}
        onDelete={confirmDelete}
      />
    ),
    [insights, insightsRead, openEdit, confirmDelete],
  )
  const renderRow = useCallback(
    (student: Student) => {
      const insight = insights.get(student.id)
      return (
        <TableRow
          key={student.id}
          className="cursor-pointer"
          onClick={() => void navigate({ to: '/students/$studentId', params: { studentId: student.id } })}
        >
          <TableCell>
            <div className="flex items-center gap-3">
              <StudentAvatar student={student} />
              <div className="min-w-0">
                <Link
                  to="/students/$studentId"
                  params={{ studentId: student.id }}
                  className="font-medium hover:underline"
                  onClick={(event) => event.stopPropagation()}
                >
                  {fullName(student)}
                </Link>
                <p className="truncate text-xs text-muted-foreground">{student.email || student.phone || '—'}</p>
              </div>
            </div>
          </TableCell>
          <TableCell>{student.grade_level || '—'}</TableCell>
          <TableCell>
            <RowValue read={insightsRead}>{insight?.classes.length ? insight.classes.join(', ') : '—'}</RowValue>
          </TableCell>
          <TableCell>
            <RowValue read={insightsRead}>
              <StudentAttendanceBar rate={insight?.attendanceRate ?? null} />
            </RowValue>
          </TableCell>
          <TableCell>
            <RowValue read={insightsRead}>
              <BalanceCell balance={insight?.balance ?? 0} />
            </RowValue>
          </TableCell>
          <TableCell>{student.guardian_name || '—'}</TableCell>
          <TableCell>
            <StatusBadge status={student.status} />
          </TableCell>
          <TableCell onClick={(event) => event.stopPropagation()}>
            <StudentActions student={student} onEdit={openEdit} onDelete={confirmDelete} />
          </TableCell>
        </TableRow>
      )
    },
    [insights, insightsRead, navigate, openEdit, confirmDelete],
  )

  return (
    <div className="space-y-6">
      {dialog}
      <section className="hero-surface card-premium relative overflow-hidden rounded-3xl p-6 text-white sm:p-8">
        <div className="dot-grid pointer-events-none absolute inset-0 text-white/10" />
        <div className="pointer-events-none absolute -right-16 -top-16 size-64 rounded-full bg-sky/30 blur-3xl" />
        <div className="relative flex flex-col gap-6 lg:flex-row lg:items-end lg:justify-between">
          <div className="space-y-2">
            <p className="eyebrow text-white/70">{t('students.eyebrow')}</p>
            <h1 className="display-face text-4xl">{t('students.title')}</h1>
            <p className="text-white/80">{t('students.enrolled', { count: students.length })}</p>
          </div>
          <div className="flex flex-wrap gap-2">
            <Button
              variant="ghost"
              className="hero-glass text-white"
              onClick={() => exportStudentsCsv(filtered, insights)}
            >
              <Download className="size-4" />
              {t('students.export')}
            </Button>
            <Button variant="ghost" className="hero-glass text-white" onClick={openImport}>
              <Upload className="size-4" />
              {t('students.import.action')}
            </Button>
            <Button onClick={openAdd}>
              <Plus className="size-4" />
              {t('students.add')}
            </Button>
          </div>
        </div>
      </section>

      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <SummaryCard icon={Users} label={t('students.stats.total')} value={String(figures.total)} read={listRead} />
        <SummaryCard
          icon={UserCheck}
          label={t('students.stats.active')}
          value={String(figures.active)}
          read={listRead}
        />
        <SummaryCard
          icon={GraduationCap}
          label={t('students.stats.grades')}
          value={String(figures.grades)}
          read={listRead}
        />
        <SummaryCard
          icon={Wallet}
          label={t('students.stats.outstanding')}
          value={formatMoney(figures.outstanding)}
          read={combineStatus(listRead, insightsRead)}
          gold
        />
      </div>

      {/* Classes, attendance and balances come from these reads: a failure says so above the list. */}
      {insightsRead.state === 'failed' ? <ReadFailed read={insightsRead} /> : null}

      <FilterBar
        search={search}
        searchPlaceholder={t('students.search')}
        onSearch={setSearch}
        view={view}
        onViewChange={setView}
        viewLabels={{ table: t('students.viewTable'), cards: t('students.viewCards') }}
      >
        <FilterSelect label={t('students.grade')} value={grade} onChange={setGrade}>
          <SelectItem value="all">{t('students.allGrades')}</SelectItem>
          {grades.map((option) => (
            <SelectItem key={option} value={option}>
              {option}
            </SelectItem>
          ))}
        </FilterSelect>
        <FilterSelect label={t('students.status')} value={status} onChange={setStatus}>
          <SelectItem value="all">{t('students.allStatuses')}</SelectItem>
          <SelectItem value="active">{t('students.active')}</SelectItem>
          <SelectItem value="inactive">{t('students.inactive')}</SelectItem>
        </FilterSelect>
      </FilterBar>

      {listRead.state === 'loading' ? (
        <TableSkeleton rows={8} columns={6} />
      ) : listRead.state === 'failed' ? (
        <ReadFailed read={listRead} />
      ) : filtered.length === 0 ? (
        <EmptyState
          title={t('students.empty')}
          action={
            <Button variant="outline" onClick={openAdd}>
              <Plus className="size-4" />
              {t('students.add')}
            </Button>
          }
        />
      ) : (
        <SwitchableList
          view={view}
          tableClassName="card-soft overflow-hidden rounded-2xl"
          cards={<WindowedGrid items={filtered} rowHeight={260} renderItem={renderCard} />}
          table={
            <Table>
              <TableHeader>
                <TableRow>
                  <TableHead>{t('students.name')}</TableHead>
                  <TableHead>{t('students.grade')}</TableHead>
                  <TableHead>{t('students.classesCol')}</TableHead>
                  <TableHead>{t('students.attendanceCol')}</TableHead>
                  <TableHead>{t('students.balanceCol')}</TableHead>
                  <TableHead>{t('students.guardian')}</TableHead>
                  <TableHead>{t('students.status')}</TableHead>
                  <TableHead className="text-right">{t('common.actions')}</TableHead>
                </TableRow>
              </TableHeader>
              <WindowedTableBody items={filtered} columns={8} rowHeight={65} renderRow={renderRow} />
            </Table>
          }
        />
      )}

      <StudentDialog
        open={dialogOpen}
        onOpenChange={setDialogOpen}
        editing={editing !== null}
        form={form}
        onChange={setForm}
        onSubmit={submit}
        saving={once.pending}
      />
      <StudentImportDialog
        open={importOpen}
        onOpenChange={setImportOpen}
        rows={imported.rows}
        fileName={imported.fileName}
        readError={imported.readError}
        onFile={(file) => void chooseFile(file)}
        onConfirm={confirmImport}
        isPending={importOnce.pending}
      />
    </div>
  )
}
