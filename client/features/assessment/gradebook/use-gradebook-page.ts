// The gradebook's reads and what the screen derives from them: the chosen class subject and
// assessment, its roster, the assessments' marks, the typed scores over the stored ones and
// the ranking with its figures.
import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { useRoster } from '../../../data/hooks/core-queries'
import { useProfile } from '../../../data/hooks/profile'
import { useDefinedQuery, useTableQueries, useTableQuery } from '../../../data/hooks/table-hooks'
import { readStatus } from '../../../ui/query-state'
import { matchesSearch, rosterStudents, sortByName } from '../attendance/attendance-model'
import { useGradeBands } from '../grading/grading-hooks'
import { gradebookLinks } from '../queries'
import { useScoreEntries } from '../score-entries'
import { rankStudents } from './gradebook-model'
import {
  assessmentMax,
  chosenOrFirst,
  enteredCount,
  gradebookFigures,
  linkLabel,
  scaledText,
  sortLinks,
  storedAssessmentScores,
} from './gradebook-page-model'

export function useGradebookPage() {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const linksRead = useDefinedQuery(gradebookLinks)
  const { data: rawLinks } = linksRead
  const links = useMemo(() => sortLinks(rawLinks), [rawLinks])
  const bandsRead = useGradeBands()
  const { data: bands = [] } = bandsRead
  const [chosenLink, setChosenLink] = useState('')
  const link = chosenOrFirst(links, chosenLink)
  const linkId = link?.id ?? ''
  const rosterRead = useRoster(link?.class_id ?? '')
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
    assessments.map((a) => ({ eq: { assessment_id: a.id } })),
  )
  const marks = useMemo(() => markReads.flatMap((read) => read.data ?? []), [markReads])
  const [chosenAssessment, setChosenAssessment] = useState('')
  const assessment = chosenOrFirst(assessments, chosenAssessment)
  const assessmentId = assessment?.id ?? ''
  const stored = useMemo(() => storedAssessmentScores(marks, assessmentId), [marks, assessmentId])
  const scores = useScoreEntries(assessmentId, stored)
  const [search, setSearch] = useState('')
  const [formOpen, setFormOpen] = useState(false)
  const ranking = useMemo(() => rankStudents(roster, assessments, marks), [roster, assessments, marks])

  return {
    profile,
    links,
    linkId,
    label: linkLabel(link, t('app.gradebook.classFallback')),
    setChosenLink,
    bands,
    roster,
    assessments,
    assessment,
    assessmentId,
    max: assessmentMax(assessment),
    setChosenAssessment,
    marks,
    scores,
    entered: enteredCount(scores.entries),
    search,
    setSearch,
    formOpen,
    setFormOpen,
    ranking,
    visible: ranking.filter((row) => matchesSearch(row.student, search)),
    figures: gradebookFigures(ranking, bands),
    /** A percentage as the school's scale shows it. */
    scaled: (value: number | null) => scaledText(value, bands),
    reads: {
      links: readStatus(linksRead),
      roster: readStatus(rosterRead),
      assessments: readStatus(assessmentsRead),
      // Marks entered over marks that were never read would be saved over the stored ones.
      marks: readStatus(rosterRead, assessmentsRead, ...markReads),
      ranking: readStatus(rosterRead, assessmentsRead, bandsRead, ...markReads),
    },
  }
}

export type GradebookPageData = ReturnType<typeof useGradebookPage>
