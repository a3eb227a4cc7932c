import { useDeferredValue, useMemo, useState } from 'react'
import { useNavigate } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { BookOpen, Download, Plus, ShieldCheck, UserCheck, Users } from 'lucide-react'
import { errorText } from '../../../core/error-text'
import { useDeleteRecord, useSaveRecord, useTeachers } from '../../../data/hooks/core-queries'
import { useProfile, useRole } from '../../../data/hooks/profile'
import { AttendanceMeter } from '../../../ui/attendance-meter'
import { Button } from '../../../ui/button'
import { EmptyState } from '../../../ui/empty-state'
import { FilterBar, FilterSelect, SwitchableList } from '../../../ui/list-controls'
import type { ListView } from '../../../ui/list-controls'
import { SelectItem } from '../../../ui/select'
import { TableSkeleton } from '../../../ui/skeletons'
import { SummaryCard } from '../../../ui/summary-card'
import { ReadFailed, combineStatus, readStatus } from '../../../ui/query-state'
import { Table, TableCell, TableHead, TableHeader, TableRow } from '../../../ui/table'
import { WindowedGrid, WindowedTableBody } from '../../../ui/windowed-list'
import { toast } from '../../../ui/toaster'
import { useSubmitOnce } from '../../../ui/use-submit-once'
import { AccountBadge, TeacherActions, TeacherAvatar, TeacherCard } from './teacher-cells'
import { TeacherDialog } from './teacher-dialog'
import {
  EMPTY_TEACHER_FORM,
  exportTeachersCsv,
  filterTeachers,
  formFromTeacher,
  subjectOptions,
  teacherFigures,
  teacherValues,
} from './teacher-model'
import type { Teacher, TeacherFilters, TeacherForm } from './teacher-model'
import { useTeacherInsights } from './use-teacher-insights'
import { useConfirm } from '../../../ui/confirm-dialog'

const SAVE_KEYS = [['teachers']]
// Classes show their homeroom teacher's name, so a deletion refreshes them too.
const DELETE_KEYS = [['teachers'], ['classes']]

// One empty list while loading, so the memoised views below are not recomputed on every render.
const NO_TEACHERS: Teacher[] = []

export function TeachersPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const { data: profile } = useProfile()
  const { role } = useRole()
  const canManage = role === 'admin'
  const teachersRead = useTeachers()
  const { data } = teachersRead
  const teachers = (data ?? NO_TEACHERS) as unknown as Teacher[]
  const { insights, read: insightsRead } = useTeacherInsights()
  const listRead = readStatus(teachersRead)
  const figuresRead = combineStatus(listRead, insightsRead)
  const save = useSaveRecord('teachers', SAVE_KEYS)
  const once = useSubmitOnce()
  const remove = useDeleteRecord('teachers', DELETE_KEYS)
  const { confirm, dialog } = useConfirm()

  const [search, setSearch] = useState('')
  const [subject, setSubject] = useState('all')
  const [account, setAccount] = useState<TeacherFilters['account']>('all')
  const [view, setView] = useState<ListView>('table')
  const [dialogOpen, setDialogOpen] = useState(false)
  const [editing, setEditing] = useState<Teacher | null>(null)
  const [form, setForm] = useState<TeacherForm>(EMPTY_TEACHER_FORM)

  const query = useDeferredValue(search)
  const filtered = useMemo(
    () => filterTeachers(teachers, { search: query, subject, account }),
    [teachers, query, subject, account],
  )
  const subjects = useMemo(() => subjectOptions(teachers), [teachers])
  const figures = useMemo(() => teacherFigures(teachers, insights), [teachers, insights])

  const openAdd = () => {
    setEditing(null)
    setForm(EMPTY_TEACHER_FORM)
    setDialogOpen(true)
  }
  const openEdit = (teacher: Teacher) => {
    setEditing(teacher)
    setForm(formFromTeacher(teacher))
    setDialogOpen(true)
  }
  const submit = () => {
    const schoolId = profile?.school_id
    if (!schoolId) return
    void once.submit(async () => {
      await save.mutateAsync({ id: editing?.id, newId: once.newId(), values: teacherValues(form, schoolId) })
      toast.success(editing ? t('app.teachers.toasts.updated') : t('app.teachers.toasts.added'))
      setDialogOpen(false)
    }, t('app.teachers.toasts.saveError'))
  }
  const confirmDelete = async (teacher: Teacher) => {
    if (
      !(await confirm({
        title: t('app.teachers.confirmDelete', { name: teacher.full_name }),
        body: t('common.confirm.teacher'),
      }))
    )
      return
    remove.mutate(teacher.id, {
      onSuccess: () => toast.success(t('app.teachers.toasts.deleted')),
      onError: (error) => toast.error(errorText(error, t('app.teachers.toasts.deleteError'))),
    })
  }

  const addButton = (variant: 'default' | 'outline') => (
    <Button variant={variant} onClick={openAdd}>
      <Plus className="size-4" />
      {t('app.teachers.add')}
    </Button>
  )

  return (
    <div className="space-y-6">
      {dialog}
      <section className="hero-surface card-premium relative overflow-hidden rounded-3xl p-6 text-white sm:p-8">
        <div className="dot-grid pointer-events-none absolute inset-0 text-white/10" />
        <div className="relative flex flex-col gap-6 lg:flex-row lg:items-end lg:justify-between">
          <div className="space-y-2">
            <p className="eyebrow text-white/70">{t('app.teachers.eyebrow')}</p>
            <h1 className="display-face text-4xl">{t('app.teachers.title')}</h1>
            <p className="text-white/80">
              {t('app.teachers.summary', { count: figures.staff, classes: figures.classes })}
            </p>
          </div>
          <div className="flex flex-wrap gap-2">
            <Button
              variant="ghost"
              className="hero-glass text-white"
              onClick={() => exportTeachersCsv(filtered, insights)}
            >
              <Download className="size-4" />
              {t('app.teachers.export')}
            </Button>
            {canManage ? addButton('default') : null}
          </div>
        </div>
      </section>

      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <SummaryCard icon={Users} label={t('app.teachers.stats.staff')} value={figures.staff} read={listRead} />
        <SummaryCard
          icon={BookOpen}
          label={t('app.teachers.stats.classes')}
          value={figures.classes}
          read={figuresRead}
        />
        <SummaryCard
          icon={ShieldCheck}
          label={t('app.teachers.stats.accounts')}
          value={figures.accounts}
          read={listRead}
        />
        <SummaryCard
          icon={UserCheck}
          label={t('app.teachers.stats.unassigned')}
          value={figures.unassigned}
          read={figuresRead}
          gold
        />
      </div>

      <FilterBar
        search={search}
        searchPlaceholder={t('app.teachers.search')}
        onSearch={setSearch}
        view={view}
        onViewChange={setView}
        viewLabels={{ table: t('app.teachers.viewTable'), cards: t('app.teachers.viewCards') }}
      >
        <FilterSelect label={t('app.teachers.subject')} value={subject} onChange={setSubject}>
          <SelectItem value="all">{t('app.teachers.allSubjects')}</SelectItem>
          {subjects.map((option) => (
            <SelectItem key={option} value={option}>
              {option}
            </SelectItem>
          ))}
        </FilterSelect>
        <FilterSelect
          label={t('app.teachers.account')}
          value={account}
          onChange={(value) => setAccount(value as TeacherFilters['account'])}
        >
          <SelectItem value="all">{t('app.teachers.allAccounts')}</SelectItem>
          <SelectItem value="active">{t('app.teachers.portalActive')}</SelectItem>
          <SelectItem value="pending">{t('app.teachers.invitePending')}</SelectItem>
        </FilterSelect>
      </FilterBar>

      {listRead.state === 'loading' ? (
        <TableSkeleton rows={6} columns={5} />
      ) : listRead.state === 'failed' ? (
        <ReadFailed read={listRead} />
      ) : filtered.length === 0 ? (
        <EmptyState title={t('app.teachers.empty')} action={canManage ? addButton('outline') : null} />
      ) : (
        <SwitchableList
          view={view}
          tableClassName="card-soft overflow-hidden rounded-2xl"
          cards={
            <WindowedGrid
              items={filtered}
              rowHeight={240}
              renderItem={(teacher) => (
                <TeacherCard
                  key={teacher.id}
                  row={teacher}
                  insight={insights.get(teacher.id)}
                  canManage={canManage}
                  onEdit={openEdit}
                  onDelete={confirmDelete}
                />
              )}
            />
          }
          table={
            <Table>
              <TableHeader>
                <TableRow>
                  <TableHead>{t('app.teachers.columns.teacher')}</TableHead>
                  <TableHead>{t('app.teachers.columns.subject')}</TableHead>
                  <TableHead>{t('app.teachers.columns.classes')}</TableHead>
                  <TableHead>{t('app.teachers.columns.learners')}</TableHead>
                  <TableHead>{t('app.teachers.columns.attendance')}</TableHead>
                  <TableHead>{t('app.teachers.columns.contact')}</TableHead>
                  <TableHead>{t('app.teachers.columns.account')}</TableHead>
                  <TableHead className="text-right">{t('common.actions')}</TableHead>
                </TableRow>
              </TableHeader>
              <WindowedTableBody
                items={filtered}
                columns={8}
                rowHeight={65}
                renderRow={(teacher) => {
                  const insight = insights.get(teacher.id)
                  return (
                    <TableRow
                      key={teacher.id}
                      className="cursor-pointer"
                      data-testid="teacher-row"
                      onClick={() => navigate({ to: '/teachers/$teacherId', params: { teacherId: teacher.id } })}
                    >
                      <TableCell>
                        <span className="flex items-center gap-3 font-medium">
                          <TeacherAvatar name={teacher.full_name} />
                          {teacher.full_name}
                        </span>
                      </TableCell>
                      <TableCell>{teacher.subject || '—'}</TableCell>
                      <TableCell className="tabular-nums">{insight?.classes ?? 0}</TableCell>
                      <TableCell className="tabular-nums">{insight?.students ?? 0}</TableCell>
                      <TableCell>
                        <AttendanceMeter rate={insight?.attendanceRate ?? null} />
                      </TableCell>
                      <TableCell className="max-w-48 truncate">{teacher.email || teacher.phone || '—'}</TableCell>
                      <TableCell>
                        <AccountBadge active={Boolean(teacher.profile_id)} />
                      </TableCell>
                      <TableCell onClick={(event) => event.stopPropagation()}>
                        {canManage ? <TeacherActions row={teacher} onEdit={openEdit} onDelete={confirmDelete} /> : null}
                      </TableCell>
                    </TableRow>
                  )
                }}
              />
            </Table>
          }
        />
      )}

      <TeacherDialog
        open={dialogOpen}
        onOpenChange={setDialogOpen}
        editing={editing !== null}
        form={form}
        onChange={setForm}
        onSubmit={submit}
        saving={once.pending}
      />
    </div>
  )
}
