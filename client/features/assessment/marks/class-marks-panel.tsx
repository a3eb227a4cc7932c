import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { useRoster } from '../../../data/hooks/core-queries'
import { useProfile } from '../../../data/hooks/profile'
import { useDefinedQuery, useTableQuery, useTableUpsert } from '../../../data/hooks/table-hooks'
import { classSubjectsWithSubject } from '../queries'
import { Badge } from '../../../ui/badge'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { cn } from '../../../ui/cn'
import { Input } from '../../../ui/input'
import { Label } from '../../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../../ui/select'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../../ui/table'
import { toast } from '../../../ui/toaster'
import { fullName, rosterStudents, sortByName } from '../attendance/attendance-model'
import { useDrafts } from '../drafts'
import { bandFor, formatScaleValue, normalizeMarks, scaleMax, toScale } from '../grading/grades'
import { useGradingData, useGradingSetup } from '../grading/grading-hooks'
import { checkMax, numberField } from '../marks-checks'
import { withErrorToast } from '../save-feedback'
import { useScoreEntries } from '../score-entries'
import {
  classMarks,
  classOverallRows,
  marksToWrite,
  rowMax,
  seededOutOf,
  selectionMarks,
  storedMaxima,
  storedScores,
} from './marks-model'

const PER_TERM_KEY = 'student_id,subject_id,term_id,assessment_type_id'
const subjectName = (link: Record<string, unknown>) =>
  (link.subjects as { name?: string } | null | undefined)?.name ?? ''

/** Per-term marks of one class: one score per student for a subject and assessment type, and the overall table. */
export function ClassMarksPanel({ classId }: { classId: string }) {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const setup = useGradingSetup()
  const data = useGradingData()
  const termId = setup.term ? String(setup.term.id) : ''
  const { data: rawLinks = [] } = useDefinedQuery(classSubjectsWithSubject, {
    eq: { class_id: classId },
    enabled: Boolean(classId),
  })
  const links = useMemo(() => [...rawLinks].sort((a, b) => subjectName(a).localeCompare(subjectName(b))), [rawLinks])
  const { data: marks = [] } = useTableQuery('marks', { enabled: Boolean(termId) })
  const { data: enrolments } = useRoster(classId)
  const roster = useMemo(() => sortByName(rosterStudents(enrolments)), [enrolments])

  const [chosenSubject, setChosenSubject] = useState('')
  const [chosenType, setChosenType] = useState('')
  const subjectId = chosenSubject || String(links[0]?.subject_id ?? '')
  const typeId = chosenType || String(setup.types[0]?.id ?? '')
  const selection = `${termId}|${subjectId}|${typeId}`

  const selected = useMemo(
    () => selectionMarks(marks, { termId, subjectId, typeId }),
    [marks, termId, subjectId, typeId],
  )
  const stored = useMemo(() => storedScores(selected), [selected])
  const maxima = useMemo(() => storedMaxima(selected), [selected])
  const { entries, errors, setEntry, collectWith, clearDrafts } = useScoreEntries(selection, stored)
  const outOfDraft = useDrafts<string>(selection)
  const outOfChanged = outOfDraft.drafts.value !== undefined
  const outOf = outOfDraft.drafts.value ?? seededOutOf(classMarks(selected, classId))
  const outOfError = checkMax(outOf)
  const outOfRule = { max: numberField(outOf, 20), changed: outOfChanged }
  const upsert = useTableUpsert('marks', PER_TERM_KEY)

  const overall = useMemo(
    () => classOverallRows(roster, links, normalizeMarks(marks, data), classId, termId),
    [roster, links, marks, data, classId, termId],
  )
  const scale = scaleMax(setup.bands)

  if (!setup.term) return <p className="text-sm text-muted-foreground">{t('app.marks.setCurrentTerm')}</p>
  if (setup.types.length === 0)
    return <p className="text-sm text-muted-foreground">{t('app.marks.addAssessmentTypes')}</p>
  if (links.length === 0) return <p className="text-sm text-muted-foreground">{t('app.marks.assignSubjectsFirst')}</p>
  const termName = String(setup.term.name)

  const save = () =>
    withErrorToast(async () => {
      if (!profile?.school_id || !subjectId || !typeId || !termId || outOfError) return
      const collected = collectWith((current) =>
        marksToWrite(
          roster.map((s) => s.id),
          current,
          stored,
          maxima,
          outOfRule,
        ),
      )
      if (!collected) return
      const scores = collected.rows
      if (scores.length === 0) {
        toast.error(t('app.marks.enterAtLeastOneScore'))
        return
      }
      await upsert.mutateAsync(
        scores.map(({ studentId, score, max }) => ({
          school_id: profile.school_id,
          student_id: studentId,
          class_id: classId,
          subject_id: subjectId,
          term_id: termId,
          assessment_type_id: typeId,
          score,
          max_score: max,
          recorded_by: profile.id,
        })),
      )
      clearDrafts()
      outOfDraft.clearDrafts()
      toast.success(t('app.marks.savedScores', { count: scores.length }))
    })

  return (
    <div className="space-y-6">
      <Card>
        <CardHeader>
          <CardTitle>{t('app.marks.enterMarksTitle', { term: termName })}</CardTitle>
        </CardHeader>
        <CardContent className="space-y-4">
          <div className="grid gap-3 sm:grid-cols-3">
            <div className="space-y-1">
              <Label htmlFor={`marks-subject-${classId}`}>{t('app.marks.subject')}</Label>
              <Select value={subjectId} onValueChange={setChosenSubject}>
                <SelectTrigger id={`marks-subject-${classId}`}>
                  <SelectValue placeholder={t('app.marks.selectSubject')} />
                </SelectTrigger>
                <SelectContent>
                  {links.map((link) => (
                    <SelectItem key={String(link.id)} value={String(link.subject_id)}>
                      {subjectName(link)}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
            <div className="space-y-1">
              <Label htmlFor={`marks-type-${classId}`}>{t('app.marks.assessmentType')}</Label>
              <Select value={typeId} onValueChange={setChosenType}>
                <SelectTrigger id={`marks-type-${classId}`}>
                  <SelectValue placeholder={t('app.marks.selectType')} />
                </SelectTrigger>
                <SelectContent>
                  {setup.types.map((type) => (
                    <SelectItem key={String(type.id)} value={String(type.id)}>
                      {String(type.name)} · {String(type.weight)}%
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
            <div className="space-y-1">
              <Label htmlFor={`marks-out-of-${classId}`}>{t('app.marks.outOf')}</Label>
              <Input
                id={`marks-out-of-${classId}`}
                type="number"
                step={0.01}
                value={outOf}
                aria-invalid={Boolean(outOfError)}
                onChange={(e) => outOfDraft.setDraft('value', e.target.value)}
              />
              {outOfError ? <p className="text-xs text-destructive">{t(outOfError.key)}</p> : null}
            </div>
          </div>
          {roster.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t('app.marks.noStudentsEnrolled')}</p>
          ) : (
            <ul className="divide-y">
              {roster.map((student) => {
                const error = errors[student.id]
                const max = rowMax(student.id, maxima, outOfRule)
                return (
                  <li key={student.id} className="flex flex-wrap items-center justify-between gap-3 py-2">
                    <span className="font-medium">{fullName(student)}</span>
                    <span className="flex flex-col items-end gap-1">
                      <Input
                        type="number"
                        step={0.01}
                        className={cn('w-28', error && 'border-destructive')}
                        placeholder={`/ ${max}`}
                        aria-label={fullName(student)}
                        aria-invalid={Boolean(error)}
                        value={entries[student.id] ?? ''}
                        onChange={(e) => setEntry(student.id, e.target.value)}
                      />
                      <span className="text-xs text-muted-foreground tabular-nums" data-testid="mark-max">
                        / {max}
                      </span>
                      {error ? (
                        <span role="alert" className="text-xs text-destructive">
                          {t(error.key, error.values ?? {})}
                        </span>
                      ) : null}
                    </span>
                  </li>
                )
              })}
            </ul>
          )}
          <Button onClick={() => void save()} disabled={upsert.isPending}>
            {upsert.isPending ? t('app.marks.saving') : t('app.marks.saveMarks')}
          </Button>
        </CardContent>
      </Card>
      <Card>
        <CardHeader>
          <CardTitle>{t('app.marks.overallAveragesTitle', { term: termName })}</CardTitle>
        </CardHeader>
        <CardContent>
          <Table>
            <TableHeader>
              <TableRow>
                <TableHead>{t('app.marks.student')}</TableHead>
                <TableHead>{t('app.marks.weightedAverage')}</TableHead>
                <TableHead>{t('app.marks.grade')}</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {overall.map((row) => {
                const band = bandFor(row.overall, setup.bands)
                return (
                  <TableRow key={row.student.id}>
                    <TableCell>{fullName(row.student)}</TableCell>
                    <TableCell className="tabular-nums">
                      {formatScaleValue(toScale(row.overall, setup.bands), scale)}
                    </TableCell>
                    <TableCell>{band ? <Badge>{band.grade}</Badge> : '—'}</TableCell>
                  </TableRow>
                )
              })}
            </TableBody>
          </Table>
        </CardContent>
      </Card>
    </div>
  )
}
