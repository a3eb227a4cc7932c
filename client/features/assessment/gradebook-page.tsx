import { useMemo, useState } from 'react'
import type { FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { Download, Plus, Trash2 } from 'lucide-react'
import { useRoster } from '../../data/hooks/core-queries'
import { downloadText } from '../../data/values/csv'
import type { DataRecord } from '../../data/store/mirror-query'
import { useProfile } from '../../data/hooks/profile'
import {
  useDefinedQuery,
  useTableDelete,
  useTableQueries,
  useTableQuery,
  useTableSave,
  useTableUpsert,
} from '../../data/hooks/table-hooks'
import { gradebookLinks } from './queries'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { cn } from '../../ui/cn'
import { EmptyState } from '../../ui/empty-state'
import { Input } from '../../ui/input'
import { Label } from '../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { fullName, matchesSearch, rosterStudents, sortByName } from './attendance/attendance-model'
import {
  ASSESSMENT_KINDS,
  KIND_LABEL_KEYS,
  classAverage,
  gradebookCsv,
  gradebookFileName,
  rankStudents,
} from './gradebook/gradebook-model'
import { bandFor, ordinal, scaleMax, toScale } from './grading/grades'
import { useGradeBands } from './grading/grading-hooks'
import type { CheckMessage } from './marks-checks'
import { checkMax, checkWeight, numberField } from './marks-checks'
import { withErrorToast } from './save-feedback'
import { useScoreEntries } from './score-entries'
import { HeroBand } from '../../ui/hero-band'
import { QueryState, ReadFailed, readStatus } from '../../ui/query-state'
import { ListSkeleton, StatCardsSkeleton } from '../../ui/skeletons'
import { StatCard } from '../../ui/stat-card'
import { useConfirm } from '../../ui/confirm-dialog'

const nameOf = (value: unknown) => (value as { name?: string } | null | undefined)?.name ?? ''

function useCheckText() {
  const { t } = useTranslation()
  return (message: CheckMessage | null | undefined) => (message ? t(message.key, message.values ?? {}) : null)
}

export function GradebookPage() {
  const { t } = useTranslation()
  const checkText = useCheckText()
  const { data: profile } = useProfile()
  const linksRead = useDefinedQuery(gradebookLinks)
  const { data: rawLinks } = linksRead
  // Read in no fixed order; listed by class, then subject.
  const links = useMemo(
    () =>
      [...(rawLinks ?? [])].sort(
        (a, b) =>
          nameOf(a.classes).localeCompare(nameOf(b.classes), undefined, { numeric: true }) ||
          nameOf(a.subjects).localeCompare(nameOf(b.subjects)),
      ),
    [rawLinks],
  )
  const bandsRead = useGradeBands()
  const { data: bands = [] } = bandsRead
  const [chosenLink, setChosenLink] = useState('')
  const link = links.find((l) => l.id === chosenLink) ?? links[0]
  const linkId = link ? String(link.id) : ''
  const label = link
    ? `${nameOf(link.classes) || t('app.gradebook.classFallback')} ${nameOf(link.subjects)}`.trim()
    : ''
  const rosterRead = useRoster(link ? String(link.class_id) : '')
  const { data: enrolments } = rosterRead
  const roster = useMemo(() => sortByName(rosterStudents(enrolments)), [enrolments])
  const assessmentsRead = useTableQuery('assessments', {
    eq: { class_subject_id: linkId },
    order: { column: 'created_at', ascending: true },
    enabled: Boolean(linkId),
  })
  const { data: assessments = [] } = assessmentsRead
  // Only the marks of the assessments shown, never every mark of the school.
  const markReads = useTableQueries(
    'marks',
    assessments.map((a) => ({ eq: { assessment_id: String(a.id) } })),
  )
  const marks = useMemo(() => markReads.flatMap((read) => read.data ?? []), [markReads])
  const assessmentListRead = readStatus(assessmentsRead)
  // Marks entered over marks that were never read would be saved over the stored ones.
  const marksRead = readStatus(rosterRead, assessmentsRead, ...markReads)
  const rankingRead = readStatus(rosterRead, assessmentsRead, bandsRead, ...markReads)
  const [chosenAssessment, setChosenAssessment] = useState('')
  const assessment = assessments.find((a) => a.id === chosenAssessment) ?? assessments[0]
  const assessmentId = assessment ? String(assessment.id) : ''
  const max = assessment ? Number(assessment.max_score) || 20 : 20

  const stored = useMemo(() => {
    const map: Record<string, string> = {}
    for (const mark of marks)
      if (mark.assessment_id === assessmentId)
        map[String(mark.student_id)] = mark.score == null ? '' : String(mark.score)
    return map
  }, [marks, assessmentId])
  const { entries, errors, unsaved, setEntry, collect, clearDrafts } = useScoreEntries(assessmentId, stored)
  const [search, setSearch] = useState('')
  const [formOpen, setFormOpen] = useState(false)

  const ranking = useMemo(() => rankStudents(roster, assessments, marks), [roster, assessments, marks])
  const average = classAverage(ranking)
  const scale = scaleMax(bands)
  const passMark = scale / 2
  const withAverage = ranking.filter((row) => row.average !== null)
  const atOrAbove = withAverage.filter((row) => (toScale(row.average, bands) ?? 0) >= passMark).length
  const entered = Object.values(entries).filter((value) => value.trim() !== '').length
  const visible = ranking.filter((row) => matchesSearch(row.student, search))

  const upsertMarks = useTableUpsert('marks', 'assessment_id,student_id')
  const removeAssessment = useTableDelete('assessments')
  const { confirm, dialog } = useConfirm()

  const saveMarks = () =>
    withErrorToast(async () => {
      if (!profile?.school_id || !assessmentId) return
      const scores = collect(
        roster.map((s) => s.id),
        max,
      )
      if (!scores) return
      if (scores.length === 0) {
        toast.error(t('app.gradebook.toast.enterOne'))
        return
      }
      await upsertMarks.mutateAsync(
        scores.map(({ studentId, score }) => ({
          school_id: profile.school_id,
          assessment_id: assessmentId,
          student_id: studentId,
          score,
        })),
      )
      clearDrafts()
      toast.success(t('app.gradebook.toast.marksSaved'))
    })

  const exportCsv = () =>
    downloadText(
      gradebookCsv(ranking, assessments, marks),
      gradebookFileName(label || t('app.gradebook.classFallback')),
      'text/csv;charset=utf-8;',
    )

  const deleteAssessment = async (id: string) => {
    if (!(await confirm({ title: t('app.gradebook.confirmDelete'), body: t('common.confirm.assessment') }))) return
    void withErrorToast(async () => void (await removeAssessment.mutateAsync(id)))
  }

  const scaled = (value: number | null) => (value === null ? '—' : `${toScale(value, bands)}/${scale}`)
  const linkListRead = readStatus(linksRead)
  const hasLinks = links.length > 0

  return (
    <div className="space-y-6">
      {dialog}
      <HeroBand
        eyebrow={t('app.gradebook.eyebrow')}
        title={t('app.gradebook.title')}
        subtitle={
          hasLinks || linkListRead.state !== 'ready' ? t('app.gradebook.subtitle') : t('app.gradebook.noLinksHint')
        }
        actions={
          hasLinks ? (
            <>
              <Button variant="secondary" onClick={exportCsv} disabled={rankingRead.state !== 'ready'}>
                <Download /> {t('app.gradebook.exportCsv')}
              </Button>
              <Button onClick={() => setFormOpen((open) => !open)}>
                <Plus /> {t('app.gradebook.newAssessment')}
              </Button>
            </>
          ) : null
        }
      />
      {linkListRead.state !== 'ready' ? (
        <QueryState
          read={linkListRead}
          loading={
            <>
              <StatCardsSkeleton />
              <ListSkeleton rows={6} />
            </>
          }
        >
          {null}
        </QueryState>
      ) : !hasLinks ? (
        <EmptyState title={t('app.gradebook.noAssignmentsTitle')} hint={t('app.gradebook.noAssignmentsHint')} />
      ) : (
        <>
          <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
            <StatCard label={t('app.gradebook.stats.learners')} value={roster.length} read={readStatus(rosterRead)} />
            <StatCard
              label={t('app.gradebook.stats.assessments')}
              value={assessments.length}
              read={assessmentListRead}
            />
            <StatCard label={t('app.gradebook.stats.classAverage')} value={scaled(average)} read={rankingRead} />
            <StatCard
              label={t('app.gradebook.stats.atOrAbovePass')}
              value={`${atOrAbove}/${withAverage.length}`}
              read={rankingRead}
            />
          </div>
          <div className="grid gap-3 sm:grid-cols-2">
            <div className="space-y-1">
              <Label htmlFor="gradebook-link">{t('app.gradebook.classAndSubject')}</Label>
              <Select value={linkId} onValueChange={setChosenLink}>
                <SelectTrigger id="gradebook-link">
                  <SelectValue placeholder={t('app.gradebook.select')} />
                </SelectTrigger>
                <SelectContent>
                  {links.map((l) => (
                    <SelectItem key={String(l.id)} value={String(l.id)}>
                      {nameOf(l.classes)} · {nameOf(l.subjects)}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
            <div className="space-y-1">
              <Label htmlFor="gradebook-assessment">{t('app.gradebook.assessment')}</Label>
              <Select value={assessmentId} onValueChange={setChosenAssessment}>
                <SelectTrigger id="gradebook-assessment">
                  <SelectValue placeholder={t('app.gradebook.selectAssessment')} />
                </SelectTrigger>
                <SelectContent>
                  {assessments.map((a) => (
                    <SelectItem key={String(a.id)} value={String(a.id)}>
                      {String(a.name)}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
          </div>
          {formOpen ? (
            <NewAssessmentCard
              schoolId={profile?.school_id ?? ''}
              linkId={linkId}
              onCreated={(id) => {
                setFormOpen(false)
                if (assessments.length === 0) setChosenAssessment(id)
              }}
            />
          ) : null}
          <div className="grid gap-6 lg:grid-cols-3">
            <Card className="lg:col-span-2">
              <CardHeader>
                <CardTitle>
                  {assessment
                    ? t('app.gradebook.marksFor', { name: String(assessment.name) })
                    : t('app.gradebook.marks')}
                </CardTitle>
                {assessment ? (
                  <p className="text-sm text-muted-foreground">
                    {t('app.gradebook.outOfWeight', { max: assessment.max_score, weight: assessment.weight })}
                  </p>
                ) : null}
              </CardHeader>
              <CardContent className="space-y-4">
                {marksRead.state === 'loading' ? (
                  <ListSkeleton rows={6} />
                ) : marksRead.state === 'failed' ? (
                  <ReadFailed read={marksRead} />
                ) : !assessment ? (
                  <div className="space-y-3">
                    <EmptyState
                      title={t('app.gradebook.noAssessmentsTitle')}
                      hint={t('app.gradebook.noAssessmentsHint')}
                    />
                    <Button variant="outline" onClick={() => setFormOpen(true)}>
                      {t('app.gradebook.newAssessment')}
                    </Button>
                  </div>
                ) : roster.length === 0 ? (
                  <p className="text-sm text-muted-foreground">{t('app.gradebook.noLearnersEnrolled')}</p>
                ) : (
                  <>
                    <div className="flex flex-wrap items-center gap-3">
                      <Input
                        className="max-w-xs"
                        placeholder={t('app.gradebook.searchLearner')}
                        value={search}
                        onChange={(e) => setSearch(e.target.value)}
                      />
                      <span className="text-sm text-muted-foreground">
                        {t('app.gradebook.marksEntered', { count: entered })}
                      </span>
                      {unsaved ? (
                        <span className="text-sm font-medium text-primary">{t('app.gradebook.unsavedChanges')}</span>
                      ) : null}
                    </div>
                    {visible.length === 0 ? (
                      <p className="text-sm text-muted-foreground">{t('app.gradebook.noSearchMatch')}</p>
                    ) : (
                      <ul className="divide-y">
                        {visible.map((row) => {
                          const id = row.student.id
                          const text = entries[id] ?? ''
                          const band = text.trim() === '' ? null : bandFor((Number(text) / max) * 100, bands)
                          const error = checkText(errors[id])
                          return (
                            <li key={id} className="flex flex-wrap items-center justify-between gap-3 py-3">
                              <div>
                                <p className="font-medium">{fullName(row.student)}</p>
                                <p className="text-xs text-muted-foreground">
                                  {row.average === null
                                    ? t('app.gradebook.noSubjectAverage')
                                    : `${t('app.gradebook.subjectAverage')}: ${scaled(row.average)} · ${ordinal(row.position ?? 0)}`}
                                </p>
                              </div>
                              <div className="flex flex-col items-end gap-1">
                                <div className="flex items-center gap-2">
                                  {band ? <Badge variant="secondary">{band.grade}</Badge> : null}
                                  <Input
                                    type="number"
                                    step={0.25}
                                    min={0}
                                    max={max}
                                    className={cn('w-24', error && 'border-destructive')}
                                    aria-label={fullName(row.student)}
                                    aria-invalid={Boolean(error)}
                                    value={text}
                                    onChange={(e) => setEntry(id, e.target.value)}
                                  />
                                  <span className="text-sm text-muted-foreground">/ {max}</span>
                                </div>
                                {error ? (
                                  <p role="alert" className="text-xs text-destructive">
                                    {error}
                                  </p>
                                ) : null}
                              </div>
                            </li>
                          )
                        })}
                      </ul>
                    )}
                    <Button onClick={() => void saveMarks()} disabled={upsertMarks.isPending}>
                      {upsertMarks.isPending ? t('app.gradebook.saving') : t('app.gradebook.saveMarks')}
                    </Button>
                  </>
                )}
              </CardContent>
            </Card>
            <div className="space-y-6">
              <Card>
                <CardHeader>
                  <CardTitle>{t('app.gradebook.subjectRanking')}</CardTitle>
                </CardHeader>
                <CardContent className="space-y-3">
                  {rankingRead.state !== 'ready' ? (
                    <QueryState read={rankingRead} loading={<ListSkeleton rows={4} />}>
                      {null}
                    </QueryState>
                  ) : withAverage.length === 0 ? (
                    <p className="text-sm text-muted-foreground">{t('app.gradebook.nothingToRank')}</p>
                  ) : (
                    <>
                      <div className="rounded-lg bg-primary/10 p-3">
                        <p className="text-xs uppercase text-muted-foreground">{t('app.gradebook.topOfClass')}</p>
                        <p className="font-semibold">
                          {fullName(withAverage[0]!.student)} · {scaled(withAverage[0]!.average)}
                        </p>
                      </div>
                      <ol className="space-y-1 text-sm" aria-label={t('app.gradebook.subjectRanking')}>
                        {ranking.map((row) => (
                          <li key={row.student.id} className="flex justify-between gap-2">
                            <span className="w-8 tabular-nums">{row.position ?? '—'}</span>
                            <span className="flex-1">{fullName(row.student)}</span>
                            <span className="tabular-nums">{scaled(row.average)}</span>
                          </li>
                        ))}
                      </ol>
                    </>
                  )}
                </CardContent>
              </Card>
              <Card>
                <CardHeader>
                  <CardTitle>{t('app.gradebook.assessmentsTitle')}</CardTitle>
                </CardHeader>
                <CardContent>
                  {assessmentListRead.state !== 'ready' ? (
                    <QueryState read={assessmentListRead} loading={<ListSkeleton rows={3} />}>
                      {null}
                    </QueryState>
                  ) : assessments.length === 0 ? (
                    <p className="text-sm text-muted-foreground">{t('app.gradebook.noneCreated')}</p>
                  ) : (
                    <ul className="space-y-2">
                      {assessments.map((a) => (
                        <AssessmentItem
                          key={String(a.id)}
                          assessment={a}
                          chosen={a.id === assessmentId}
                          onChoose={() => setChosenAssessment(String(a.id))}
                          onDelete={() => deleteAssessment(String(a.id))}
                        />
                      ))}
                    </ul>
                  )}
                </CardContent>
              </Card>
            </div>
          </div>
        </>
      )}
    </div>
  )
}

function AssessmentItem({
  assessment,
  chosen,
  onChoose,
  onDelete,
}: {
  assessment: DataRecord
  chosen: boolean
  onChoose: () => void
  onDelete: () => void
}) {
  const { t } = useTranslation()
  const kind = String(assessment.kind ?? '')
  const kindLabel = KIND_LABEL_KEYS[kind] ? t(KIND_LABEL_KEYS[kind]) : kind
  return (
    <li className="flex items-start justify-between gap-2">
      <button type="button" className="text-left" onClick={onChoose}>
        <span className={cn('block font-medium', chosen && 'text-primary')}>{String(assessment.name)}</span>
        <span className="text-xs text-muted-foreground">
          {kindLabel} · {t('app.gradebook.outOf', { max: assessment.max_score })} · {t('app.gradebook.weight')}{' '}
          {String(assessment.weight)}
        </span>
      </button>
      <Button variant="ghost" size="icon" aria-label={t('app.gradebook.deleteAssessment')} onClick={onDelete}>
        <Trash2 />
      </Button>
    </li>
  )
}

function NewAssessmentCard({
  schoolId,
  linkId,
  onCreated,
}: {
  schoolId: string
  linkId: string
  onCreated: (id: string) => void
}) {
  const { t } = useTranslation()
  const checkText = useCheckText()
  const save = useTableSave('assessments')
  const once = useSubmitOnce()
  const [name, setName] = useState('')
  const [kind, setKind] = useState<string>('test')
  const [max, setMax] = useState('20')
  const [weight, setWeight] = useState('1')
  const maxError = checkText(checkMax(max))
  const weightError = checkText(checkWeight(weight))

  const submit = (event: FormEvent) => {
    event.preventDefault()
    if (!schoolId || !linkId || !name.trim() || maxError || weightError) return
    void once.submit(async () => {
      const id = await save.mutateAsync({
        newId: once.newId(),
        values: {
          school_id: schoolId,
          class_subject_id: linkId,
          name: name.trim(),
          kind,
          max_score: numberField(max, 20),
          weight: numberField(weight, 1),
        },
      })
      setName('')
      toast.success(t('app.gradebook.toast.assessmentCreated'))
      onCreated(id)
    })
  }

  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.gradebook.newAssessment')}</CardTitle>
      </CardHeader>
      <CardContent>
        <form className="grid gap-3 sm:grid-cols-5 sm:items-start" onSubmit={submit} noValidate>
          <div className="space-y-1 sm:col-span-2">
            <Label htmlFor="assessment-name">{t('app.gradebook.name')}</Label>
            <Input
              id="assessment-name"
              placeholder={t('app.gradebook.namePlaceholder')}
              value={name}
              onChange={(e) => setName(e.target.value)}
            />
          </div>
          <div className="space-y-1">
            <Label htmlFor="assessment-kind">{t('app.gradebook.type')}</Label>
            <Select value={kind} onValueChange={setKind}>
              <SelectTrigger id="assessment-kind">
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                {ASSESSMENT_KINDS.map((k) => (
                  <SelectItem key={k} value={k}>
                    {t(KIND_LABEL_KEYS[k]!)}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </div>
          <div className="space-y-1">
            <Label htmlFor="assessment-max">{t('app.marks.outOf')}</Label>
            <Input
              id="assessment-max"
              type="number"
              step={1}
              value={max}
              aria-invalid={Boolean(maxError)}
              onChange={(e) => setMax(e.target.value)}
            />
            {maxError ? <p className="text-xs text-destructive">{maxError}</p> : null}
          </div>
          <div className="space-y-1">
            <Label htmlFor="assessment-weight">{t('app.gradebook.weight')}</Label>
            <Input
              id="assessment-weight"
              type="number"
              step={0.5}
              value={weight}
              aria-invalid={Boolean(weightError)}
              onChange={(e) => setWeight(e.target.value)}
            />
            {weightError ? <p className="text-xs text-destructive">{weightError}</p> : null}
          </div>
          <Button type="submit" disabled={once.pending} className="sm:col-span-5 sm:justify-self-start">
            {t('common.add')}
          </Button>
        </form>
      </CardContent>
    </Card>
  )
}

export const component = GradebookPage
