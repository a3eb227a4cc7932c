import { useDeferredValue, useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { Link, useNavigate } from '@tanstack/react-router'
import { ArrowUpRight, Download, Pencil, Plus, School, Trash2 } from 'lucide-react'
import { csvFileName, downloadText } from '../../data/values/csv'
import { DAY_NAMES, useClasses, useMyClassIds, useTeachers } from '../../data/hooks/core-queries'
import type { DataRecord } from '../../data/store/mirror-query'
import { useRole } from '../../data/hooks/profile'
import { AttendanceMeter } from '../../ui/attendance-meter'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card } from '../../ui/card'
import { EmptyState } from '../../ui/empty-state'
import { FilterBar, FilterSelect, SwitchableList, type ListView } from '../../ui/list-controls'
import { SelectItem } from '../../ui/select'
import { TableSkeleton } from '../../ui/skeletons'
import { ReadFailed, RowValue, combineStatus, readStatus } from '../../ui/query-state'
import { StatCard } from '../../ui/stat-card'
import { Table, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { WindowedGrid, WindowedTableBody } from '../../ui/windowed-list'
import { toast } from '../../ui/toaster'
import { useClassInsights, useDeleteClass } from './academic-hooks'
import { ClassDialog } from './class-dialog'
import {
  classesCsv,
  filterClasses,
  scheduleLabel,
  teacherName,
  visibleClasses,
  type ClassFilters,
} from './class-insights'
import { PageHeading, TeacherItems } from './page-parts'
import { useConfirm } from '../../ui/confirm-dialog'

export function ClassesPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const { role } = useRole()
  const isAdmin = role === 'admin'
  const classRead = useClasses()
  const { data: classes } = classRead
  const listRead = readStatus(classRead)
  const { data: teachers } = useTeachers()
  const myClassIds = useMyClassIds()
  const { insights, read: insightsRead } = useClassInsights()
  const remove = useDeleteClass()
  const { confirm, dialog: confirmDialog } = useConfirm()
  const [filters, setFilters] = useState<ClassFilters>({ search: '', day: 'all', teacher: 'all' })
  const [view, setView] = useState<ListView>('table')
  const [dialog, setDialog] = useState<{ klass: DataRecord | null } | null>(null)

  const visible = useMemo(() => visibleClasses(role, classes ?? [], myClassIds), [role, classes, myClassIds])
  const deferredFilters = useDeferredValue(filters)
  const filtered = useMemo(
    () => filterClasses(visible, insights, deferredFilters),
    [visible, insights, deferredFilters],
  )
  const learners = visible.reduce((sum, klass) => sum + (insights.get(String(klass.id))?.students ?? 0), 0)

  const destroy = async (klass: DataRecord) => {
    if (
      !(await confirm({
        title: t('app.classes.confirmDelete', { name: String(klass.name) }),
        body: t('common.confirm.class'),
      }))
    )
      return
    try {
      await remove.mutateAsync(String(klass.id))
      toast.success(t('app.classes.toastDeleted'))
    } catch (failure) {
      toast.error(failure instanceof Error && failure.message ? failure.message : t('app.classes.toastDeleteError'))
    }
  }
  const actions = (klass: DataRecord) => (
    <div className="flex justify-end gap-1" onClick={(event) => event.stopPropagation()}>
      <Button
        variant="ghost"
        size="icon"
        aria-label={t('app.classes.editClassAria')}
        onClick={() => setDialog({ klass })}
      >
        <Pencil />
      </Button>
      <Button
        variant="ghost"
        size="icon"
        aria-label={t('app.classes.deleteClassAria')}
        onClick={() => void destroy(klass)}
      >
        <Trash2 />
      </Button>
    </div>
  )
  const open = (klass: DataRecord) => void navigate({ to: '/classes/$classId', params: { classId: String(klass.id) } })

  return (
    <div className="space-y-6">
      {confirmDialog}
      <PageHeading
        eyebrow={t('app.classes.eyebrow')}
        title={t('app.classes.title')}
        summary={t('app.classes.summary', { count: visible.length, students: learners })}
        actions={
          <>
            <Button
              variant="outline"
              onClick={() =>
                downloadText(classesCsv(filtered, insights), csvFileName('classes'), 'text/csv;charset=utf-8;')
              }
            >
              <Download />
              {t('app.classes.exportCsv')}
            </Button>
            {isAdmin ? (
              <Button onClick={() => setDialog({ klass: null })}>
                <Plus />
                {t('app.classes.addClass')}
              </Button>
            ) : null}
          </>
        }
      />
      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <StatCard label={t('app.classes.statClasses')} value={visible.length} read={listRead} />
        <StatCard
          label={t('app.classes.statLearnersEnrolled')}
          value={learners}
          read={combineStatus(listRead, insightsRead)}
        />
        <StatCard
          read={listRead}
          label={t('app.classes.statOnTimetable')}
          value={visible.filter((klass) => klass.day_of_week !== null && klass.day_of_week !== undefined).length}
        />
        <StatCard
          read={listRead}
          label={t('app.classes.statWithoutTeacher')}
          value={visible.filter((klass) => !klass.teacher_id).length}
        />
      </div>
      <FilterBar
        search={filters.search}
        searchPlaceholder={t('app.classes.searchPlaceholder')}
        onSearch={(search) => setFilters({ ...filters, search })}
        view={view}
        onViewChange={setView}
        viewLabels={{ table: t('app.classes.tableView'), cards: t('app.classes.cardView') }}
      >
        <FilterSelect
          label={t('app.classes.day')}
          value={filters.day}
          onChange={(day) => setFilters({ ...filters, day })}
        >
          <SelectItem value="all">{t('app.classes.allDays')}</SelectItem>
          {DAY_NAMES.map((name, day) => (
            <SelectItem key={name} value={String(day)}>
              {name}
            </SelectItem>
          ))}
          <SelectItem value="none">{t('app.classes.noFixedDay')}</SelectItem>
        </FilterSelect>
        <FilterSelect
          label={t('app.classes.teacher')}
          className="w-52"
          value={filters.teacher}
          onChange={(teacher) => setFilters({ ...filters, teacher })}
        >
          <SelectItem value="all">{t('app.classes.allTeachers')}</SelectItem>
          <TeacherItems teachers={teachers} noneValue="unassigned" noneLabel={t('app.classes.unassigned')} />
        </FilterSelect>
      </FilterBar>
      {listRead.state === 'loading' ? (
        <TableSkeleton rows={6} columns={5} />
      ) : listRead.state === 'failed' ? (
        <ReadFailed read={listRead} />
      ) : filtered.length === 0 ? (
        <EmptyState
          title={t('app.classes.emptyTitle')}
          action={
            isAdmin ? (
              <Button variant="outline" onClick={() => setDialog({ klass: null })}>
                {t('app.classes.addClass')}
              </Button>
            ) : null
          }
        />
      ) : (
        <SwitchableList
          view={view}
          table={
            <Table>
              <TableHeader>
                <TableRow>
                  <TableHead>{t('app.classes.colClass')}</TableHead>
                  <TableHead>{t('app.classes.colSubjects')}</TableHead>
                  <TableHead>{t('app.classes.colHomeroomTeacher')}</TableHead>
                  <TableHead>{t('app.classes.colSchedule')}</TableHead>
                  <TableHead>{t('app.classes.colRoom')}</TableHead>
                  <TableHead>{t('app.classes.colStudents')}</TableHead>
                  <TableHead>{t('app.classes.colAttendance')}</TableHead>
                  {isAdmin ? <TableHead className="text-right">{t('app.classes.colActions')}</TableHead> : null}
                </TableRow>
              </TableHeader>
              <WindowedTableBody
                items={filtered}
                columns={isAdmin ? 8 : 7}
                rowHeight={57}
                renderRow={(klass) => {
                  const insight = insights.get(String(klass.id))
                  return (
                    <TableRow
                      key={String(klass.id)}
                      className="cursor-pointer"
                      data-testid="class-row"
                      onClick={() => open(klass)}
                    >
                      <TableCell className="font-medium">
                        <span className="inline-flex items-center gap-2">
                          <School className="size-4 text-primary" />
                          {String(klass.name)}
                        </span>
                      </TableCell>
                      <TableCell>{insight?.subjects.length ? insight.subjects.join(', ') : '—'}</TableCell>
                      <TableCell>
                        {teacherName(klass) ?? (
                          <span className="text-muted-foreground">{t('app.classes.unassigned')}</span>
                        )}
                      </TableCell>
                      <TableCell>{scheduleLabel(klass) ?? '—'}</TableCell>
                      <TableCell>{klass.room ? String(klass.room) : '—'}</TableCell>
                      <TableCell className="tabular-nums">
                        <RowValue read={insightsRead}>{insight?.students ?? 0}</RowValue>
                      </TableCell>
                      <TableCell>
                        <AttendanceMeter rate={insight?.attendanceRate} />
                      </TableCell>
                      {isAdmin ? <TableCell>{actions(klass)}</TableCell> : null}
                    </TableRow>
                  )
                }}
              />
            </Table>
          }
          cards={
            <WindowedGrid
              items={filtered}
              rowHeight={260}
              renderItem={(klass) => {
                const insight = insights.get(String(klass.id))
                const subjects = insight?.subjects ?? []
                return (
                  <Card key={String(klass.id)} className="space-y-3 p-4">
                    <Link
                      to="/classes/$classId"
                      params={{ classId: String(klass.id) }}
                      className="group flex items-start justify-between gap-2"
                    >
                      <span className="flex items-center gap-2">
                        <School className="size-5 text-primary" />
                        <span>
                          <span className="block font-semibold">{String(klass.name)}</span>
                          <span className="block text-xs text-muted-foreground">
                            {teacherName(klass) ?? t('app.classes.unassigned')}
                          </span>
                        </span>
                      </span>
                      <span className="flex items-center gap-2">
                        <ArrowUpRight className="size-4 opacity-0 transition-opacity group-hover:opacity-100" />
                        <RowValue read={insightsRead}>
                          <Badge variant="secondary">{insight?.students ?? 0}</Badge>
                        </RowValue>
                      </span>
                    </Link>
                    <p className="text-sm">{scheduleLabel(klass) ?? t('app.classes.noFixedSchedule')}</p>
                    <p className="text-sm text-muted-foreground">
                      {klass.room ? String(klass.room) : t('app.classes.noRoom')}
                    </p>
                    <div className="flex flex-wrap gap-1">
                      {subjects.slice(0, 4).map((name, i) => (
                        <Badge key={`${name}-${i}`} variant="outline">
                          {name}
                        </Badge>
                      ))}
                      {subjects.length > 4 ? <Badge variant="outline">+{subjects.length - 4}</Badge> : null}
                    </div>
                    <div className="flex items-center justify-between border-t pt-3">
                      <AttendanceMeter rate={insight?.attendanceRate} />
                      {isAdmin ? actions(klass) : null}
                    </div>
                  </Card>
                )
              }}
            />
          }
        />
      )}
      <ClassDialog open={dialog !== null} klass={dialog?.klass ?? null} onClose={() => setDialog(null)} />
    </div>
  )
}

export const component = ClassesPage
