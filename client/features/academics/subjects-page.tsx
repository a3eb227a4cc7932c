import { useDeferredValue, useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { Download, Pencil, Plus, Trash2 } from 'lucide-react'
import { errorText } from '../../core/error-text'
import { csvFileName, downloadText } from '../../data/values/csv'
import type { DataRecord } from '../../data/store/mirror-query'
import { useProfile, useRole } from '../../data/hooks/profile'
import { useTableQuery, useTableSave } from '../../data/hooks/table-hooks'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card } from '../../ui/card'
import { FormDialog } from '../../ui/form-dialog'
import { TextField } from '../../ui/form-field'
import { EmptyState } from '../../ui/empty-state'
import { FilterBar, FilterSelect, SwitchableList, type ListView } from '../../ui/list-controls'
import { SelectItem } from '../../ui/select'
import { ReadFailed, RowValue, combineStatus, readStatus } from '../../ui/query-state'
import { TableSkeleton } from '../../ui/skeletons'
import { StatCard } from '../../ui/stat-card'
import { Table, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { WindowedGrid, WindowedTableBody } from '../../ui/windowed-list'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { useDeleteSubject, useSubjectCoverage } from './academic-hooks'
import { PageHeading } from './page-parts'
import { coverageOf, filterSubjects, normaliseCoefficient, subjectsCsv, type CoverageFilter } from './subject-coverage'
import { useConfirm } from '../../ui/confirm-dialog'

interface SubjectDraft {
  id?: string
  name: string
  code: string
  coefficient: string
}

const COVERAGE_FILTERS: { value: CoverageFilter; key: string }[] = [
  { value: 'all', key: 'app.subjects.coverageAll' },
  { value: 'assigned', key: 'app.subjects.coverageAssigned' },
  { value: 'unassigned', key: 'app.subjects.coverageUnassigned' },
  { value: 'no-teacher', key: 'app.subjects.coverageNoTeacher' },
]

function ClassBadges({ names }: { names: string[] }) {
  return (
    <div className="flex flex-wrap gap-1">
      {names.slice(0, 3).map((name, i) => (
        <Badge key={`${name}-${i}`} variant="secondary">
          {name}
        </Badge>
      ))}
      {names.length > 3 ? <Badge variant="outline">+{names.length - 3}</Badge> : null}
    </div>
  )
}

function teacherSummary(names: string[]): string {
  if (names.length === 0) return '—'
  const shown = names.slice(0, 2).join(', ')
  return names.length > 2 ? `${shown} +${names.length - 2}` : shown
}

/** A cell drawn from the placements: a placeholder until they arrive, nothing if their read failed. */
// One empty list while loading, so the memoised views below are not recomputed on every render.
const NO_SUBJECTS: never[] = []

export function SubjectsPage() {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const { role } = useRole()
  const isAdmin = role === 'admin'
  const subjectRead = useTableQuery('subjects', { order: { column: 'name' } })
  const { data: subjects } = subjectRead
  const listRead = readStatus(subjectRead)
  const { coverage, read: coverageRead } = useSubjectCoverage()
  const figureRead = combineStatus(listRead, coverageRead)
  const save = useTableSave('subjects')
  const once = useSubmitOnce()
  const remove = useDeleteSubject()
  const { confirm, dialog } = useConfirm()
  const [search, setSearch] = useState('')
  const [filter, setFilter] = useState<CoverageFilter>('all')
  // Filtering by coverage needs the placements: without them every subject would look unassigned.
  const shownRead = filter === 'all' ? listRead : figureRead
  const [view, setView] = useState<ListView>('table')
  const [draft, setDraft] = useState<SubjectDraft | null>(null)

  const all = subjects ?? NO_SUBJECTS
  const query = useDeferredValue(search)
  const filtered = useMemo(() => filterSubjects(all, coverage, query, filter), [all, coverage, query, filter])
  const withClasses = all.filter((subject) => coverageOf(coverage, subject.id).classes > 0).length
  const learners = all.reduce((sum, subject) => sum + coverageOf(coverage, subject.id).students, 0)
  const teachersInvolved = new Set(all.flatMap((subject) => coverageOf(coverage, subject.id).teachers)).size

  const openAdd = () => setDraft({ name: '', code: '', coefficient: '1' })
  const openEdit = (subject: DataRecord) =>
    setDraft({
      id: String(subject.id),
      name: String(subject.name ?? ''),
      code: String(subject.code ?? ''),
      coefficient: String(subject.coefficient ?? 1),
    })
  const submit = async () => {
    if (!draft || !profile?.school_id || !draft.name.trim()) return
    await once.submit(async () => {
      await save.mutateAsync({
        newId: once.newId(),
        id: draft.id,
        values: {
          school_id: profile.school_id,
          name: draft.name.trim(),
          code: draft.code.trim() || null,
          coefficient: normaliseCoefficient(draft.coefficient),
        },
      })
      toast.success(draft.id ? t('app.subjects.toastUpdated') : t('app.subjects.toastAdded'))
      setDraft(null)
    }, 'Could not save subject')
  }
  const destroy = async (subject: DataRecord) => {
    if (
      !(await confirm({
        title: t('app.subjects.confirmDelete', { name: String(subject.name) }),
        body: t('common.confirm.subject'),
      }))
    )
      return
    try {
      await remove.mutateAsync(String(subject.id))
      toast.success(t('app.subjects.toastDeleted'))
    } catch (failure) {
      toast.error(errorText(failure, 'Could not delete subject'))
    }
  }
  const actions = (subject: DataRecord) => (
    <div className="flex justify-end gap-1">
      <Button
        variant="ghost"
        size="icon"
        aria-label={t('app.subjects.editSubjectAria')}
        onClick={() => openEdit(subject)}
      >
        <Pencil />
      </Button>
      <Button
        variant="ghost"
        size="icon"
        aria-label={t('app.subjects.deleteSubjectAria')}
        onClick={() => void destroy(subject)}
      >
        <Trash2 />
      </Button>
    </div>
  )

  return (
    <div className="space-y-6">
      {dialog}
      <PageHeading
        eyebrow={t('app.subjects.eyebrow')}
        title={t('app.subjects.title')}
        summary={t('app.subjects.summary', { count: all.length, withClasses, learners })}
        actions={
          <>
            <Button
              variant="outline"
              disabled={figureRead.state !== 'ready'}
              onClick={() =>
                downloadText(subjectsCsv(filtered, coverage), csvFileName('subjects'), 'text/csv;charset=utf-8;')
              }
            >
              <Download />
              {t('app.subjects.exportCsv')}
            </Button>
            {isAdmin ? (
              <Button onClick={openAdd}>
                <Plus />
                {t('app.subjects.addSubject')}
              </Button>
            ) : null}
          </>
        }
      />
      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <StatCard label={t('app.subjects.statSubjects')} value={all.length} read={listRead} />
        <StatCard label={t('app.subjects.statOnTimetable')} value={withClasses} read={figureRead} />
        <StatCard label={t('app.subjects.statTeachersInvolved')} value={teachersInvolved} read={figureRead} />
        <StatCard label={t('app.subjects.statNotAssigned')} value={all.length - withClasses} read={figureRead} />
      </div>
      <FilterBar
        search={search}
        searchPlaceholder={t('app.subjects.searchPlaceholder')}
        onSearch={setSearch}
        view={view}
        onViewChange={setView}
        viewLabels={{ table: t('app.subjects.tableView'), cards: t('app.subjects.cardView') }}
      >
        <FilterSelect
          label={t('app.subjects.coverage')}
          className="w-56"
          value={filter}
          onChange={(value) => setFilter(value as CoverageFilter)}
        >
          {COVERAGE_FILTERS.map((option) => (
            <SelectItem key={option.value} value={option.value}>
              {t(option.key)}
            </SelectItem>
          ))}
        </FilterSelect>
      </FilterBar>
      {shownRead.state === 'ready' && coverageRead.state === 'failed' ? (
        <ReadFailed read={coverageRead} compact />
      ) : null}
      {shownRead.state === 'loading' ? (
        <TableSkeleton rows={6} columns={4} />
      ) : shownRead.state === 'failed' ? (
        <ReadFailed read={shownRead} />
      ) : filtered.length === 0 ? (
        <EmptyState
          title={t('app.subjects.emptyTitle')}
          hint={t('app.subjects.emptyDescription')}
          action={
            isAdmin ? (
              <Button variant="outline" onClick={openAdd}>
                {t('app.subjects.addSubject')}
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
                  <TableHead>{t('app.subjects.colSubject')}</TableHead>
                  <TableHead>{t('app.subjects.colCode')}</TableHead>
                  <TableHead>{t('app.subjects.colCoefficient')}</TableHead>
                  <TableHead>{t('app.subjects.colClasses')}</TableHead>
                  <TableHead>{t('app.subjects.colTeachers')}</TableHead>
                  <TableHead>{t('app.subjects.colLearners')}</TableHead>
                  {isAdmin ? <TableHead className="text-right">{t('app.subjects.colActions')}</TableHead> : null}
                </TableRow>
              </TableHeader>
              <WindowedTableBody
                items={filtered}
                columns={isAdmin ? 7 : 6}
                rowHeight={57}
                renderRow={(subject) => {
                  const cover = coverageOf(coverage, subject.id)
                  return (
                    <TableRow key={String(subject.id)} data-testid="subject-row">
                      <TableCell className="font-medium">{String(subject.name)}</TableCell>
                      <TableCell>{subject.code ? String(subject.code) : '—'}</TableCell>
                      <TableCell>{String(subject.coefficient ?? '')}</TableCell>
                      <TableCell>
                        <RowValue read={coverageRead}>
                          {cover.classes === 0 ? (
                            <span className="text-muted-foreground">{t('app.subjects.notAssigned')}</span>
                          ) : (
                            <ClassBadges names={cover.classNames} />
                          )}
                        </RowValue>
                      </TableCell>
                      <TableCell>
                        <RowValue read={coverageRead}>{teacherSummary(cover.teachers)}</RowValue>
                      </TableCell>
                      <TableCell className="tabular-nums">
                        <RowValue read={coverageRead}>{cover.students}</RowValue>
                      </TableCell>
                      {isAdmin ? <TableCell>{actions(subject)}</TableCell> : null}
                    </TableRow>
                  )
                }}
              />
            </Table>
          }
          cards={
            <WindowedGrid
              items={filtered}
              rowHeight={220}
              renderItem={(subject) => {
                const cover = coverageOf(coverage, subject.id)
                return (
                  <Card key={String(subject.id)} className="space-y-3 p-4">
                    <div className="flex items-start justify-between gap-2">
                      <div>
                        <p className="font-semibold">{String(subject.name)}</p>
                        <p className="text-xs text-muted-foreground">
                          {subject.code ? `${String(subject.code)} · ` : ''}
                          {t('app.subjects.cardCoefficient', { value: subject.coefficient })}
                        </p>
                      </div>
                      {isAdmin ? actions(subject) : null}
                    </div>
                    <div className="grid grid-cols-3 gap-2 text-center">
                      {[
                        [t('app.subjects.cardClasses'), cover.classes],
                        [t('app.subjects.cardTeachers'), cover.teachers.length],
                        [t('app.subjects.cardLearners'), cover.students],
                      ].map(([label, value]) => (
                        <div key={String(label)} className="rounded-md bg-muted/50 p-2">
                          <p className="text-lg font-bold tabular-nums">
                            <RowValue read={coverageRead}>{value}</RowValue>
                          </p>
                          <p className="text-xs text-muted-foreground">{label}</p>
                        </div>
                      ))}
                    </div>
                    {coverageRead.state !== 'ready' ? null : cover.classes === 0 ? (
                      <p className="text-xs text-muted-foreground">{t('app.subjects.notAssignedToClassYet')}</p>
                    ) : (
                      <ClassBadges names={cover.classNames} />
                    )}
                  </Card>
                )
              }}
            />
          }
        />
      )}
      <FormDialog
        open={draft !== null}
        onClose={() => setDraft(null)}
        title={draft?.id ? t('app.subjects.editDialogTitle') : t('app.subjects.addDialogTitle')}
        onSubmit={() => void submit()}
        submitLabel={draft?.id ? t('app.subjects.saveChanges') : t('app.subjects.addSubject')}
        saving={once.pending}
      >
        {draft ? (
          <>
            <TextField
              id="subject-name"
              label={t('app.subjects.name')}
              required
              placeholder={t('app.subjects.namePlaceholder')}
              value={draft.name}
              onChange={(name) => setDraft({ ...draft, name })}
            />
            <div className="grid gap-4 sm:grid-cols-2">
              <TextField
                id="subject-code"
                label={t('app.subjects.code')}
                placeholder={t('app.subjects.codePlaceholder')}
                value={draft.code}
                onChange={(code) => setDraft({ ...draft, code })}
              />
              <TextField
                id="subject-coefficient"
                label={t('app.subjects.coefficient')}
                type="number"
                min={0}
                step={0.5}
                value={draft.coefficient}
                onChange={(coefficient) => setDraft({ ...draft, coefficient })}
              />
            </div>
          </>
        ) : null}
      </FormDialog>
    </div>
  )
}

export const component = SubjectsPage
