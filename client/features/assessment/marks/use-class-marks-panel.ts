// A class's per-term marks: the chosen subject and assessment type, the typed scores over the
// stored ones, the "Out of" (a draft only once the user changes it, so stored maxima stay) and
// the class's overall table.
import { useMemo, useState } from 'react'
import { useRoster } from '../../../data/hooks/core-queries'
import type { RowOf } from '../../../data/queries/define-query'
import { useProfile } from '../../../data/hooks/profile'
import { useDefinedQuery } from '../../../data/hooks/table-hooks'
import { rosterStudents, sortByName } from '../attendance/attendance-model'
import { useDrafts } from '../drafts'
import { normalizeMarks, scaleMax } from '../grading/grades'
import { useGradingData, useGradingSetup } from '../grading/grading-hooks'
import { checkMax, numberField } from '../marks-checks'
import { classSubjectsWithSubject } from '../queries'
import { useScoreEntries } from '../score-entries'
import { useClassMarks } from './learner-marks'
import { classMarks, classOverallRows, seededOutOf, selectionMarks, storedMaxima, storedScores } from './marks-model'

export const subjectName = (link: RowOf<typeof classSubjectsWithSubject>) => link.subjects?.name ?? ''

export function useClassMarksPanel(classId: string) {
  const { data: profile } = useProfile()
  const setup = useGradingSetup()
  const data = useGradingData()
  const termId = setup.term?.id ?? ''
  const { data: rawLinks = [] } = useDefinedQuery(classSubjectsWithSubject, {
    eq: { class_id: classId },
    enabled: Boolean(classId),
  })
  const links = useMemo(() => [...rawLinks].sort((a, b) => subjectName(a).localeCompare(subjectName(b))), [rawLinks])
  const { data: enrolments } = useRoster(classId)
  const roster = useMemo(() => sortByName(rosterStudents(enrolments)), [enrolments])
  const learnerIds = useMemo(() => roster.map((student) => student.id), [roster])
  const marks = useClassMarks(classId, learnerIds, Boolean(termId))

  const [chosenSubject, setChosenSubject] = useState('')
  const [chosenType, setChosenType] = useState('')
  const subjectId = chosenSubject || (links[0]?.subject_id ?? '')
  const typeId = chosenType || (setup.types[0]?.id ?? '')
  const selection = `${termId}|${subjectId}|${typeId}`

  const selected = useMemo(
    () => selectionMarks(marks, { termId, subjectId, typeId }),
    [marks, termId, subjectId, typeId],
  )
  const stored = useMemo(() => storedScores(selected), [selected])
  const maxima = useMemo(() => storedMaxima(selected), [selected])
  const scores = useScoreEntries(selection, stored)
  const outOfDraft = useDrafts<string>(selection)
  const outOfChanged = outOfDraft.drafts.value !== undefined
  const outOf = outOfDraft.drafts.value ?? seededOutOf(classMarks(selected, classId))

  const overall = useMemo(
    () => classOverallRows(roster, links, normalizeMarks(marks, data), classId, termId),
    [roster, links, marks, data, classId, termId],
  )

  return {
    classId,
    profile,
    setup,
    termId,
    links,
    roster,
    subjectId,
    setChosenSubject,
    typeId,
    setChosenType,
    stored,
    maxima,
    scores,
    outOf,
    setOutOf: (value: string) => outOfDraft.setDraft('value', value),
    clearOutOf: outOfDraft.clearDrafts,
    outOfError: checkMax(outOf),
    outOfRule: { max: numberField(outOf, 20), changed: outOfChanged },
    overall,
    scale: scaleMax(setup.bands),
  }
}

export type ClassMarksPanelData = ReturnType<typeof useClassMarksPanel>
