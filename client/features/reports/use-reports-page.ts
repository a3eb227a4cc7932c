import { useEffect, useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { useClasses, useRoster } from '../../data/hooks/core-queries'
import { useProfile } from '../../data/hooks/profile'
import { useAggregate, useTableQuery } from '../../data/hooks/table-hooks'
import { combineStatus, readStatus } from '../../ui/query-state'
import { matchesSearch, rosterStudents } from '../assessment/attendance/attendance-model'
import { normalizeMarks, scaleMax } from '../assessment/grading/grades'
import { useGradeBands, useGradingReads } from '../assessment/grading/grading-hooks'
import { attendanceStudentTally } from '../assessment/queries'
import { batchFigures, batchRows } from './batch-model'
import { resolveTerm } from './report-card-model'
import { useClassSubjectsWithNames, useTermsByStart } from './report-hooks'
import { classAverageText, reportsSubtitle } from './reports-summary'

/**
 * The reports page's reads for the chosen class (the first until one is picked), each learner's
 * summary, the class's figures, and the state of the reads each part of the page waits for.
 */
export function useReportsPage() {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const classRead = useClasses()
  const { data: classes = [] } = classRead
  const [classId, setClassId] = useState('')
  const [search, setSearch] = useState('')
  useEffect(() => {
    if (!classId && classes[0]) setClassId(String(classes[0].id))
  }, [classId, classes])
  const klass = classes.find((c) => c.id === classId) ?? null
  const classSubjectRead = useClassSubjectsWithNames(classId)
  const { data: classSubjects = [] } = classSubjectRead
  const { grading, read: gradingRead } = useGradingReads()
  const marksRead = useTableQuery('marks')
  const { data: marks = [] } = marksRead
  const termsRead = useTermsByStart()
  const { data: terms = [] } = termsRead
  // The term a card opens on, so each summary matches the card it links to.
  const term = resolveTerm(terms, undefined)
  const termId = term ? String(term.id) : ''
  const bandsRead = useGradeBands()
  const { data: bands = [] } = bandsRead
  const attendanceRead = useAggregate(attendanceStudentTally, { eq: { class_id: classId }, enabled: Boolean(classId) })
  const { data: attendance = [] } = attendanceRead
  const rosterRead = useRoster(classId)
  const { data: enrolments } = rosterRead
  const learnersRead = readStatus(classRead, rosterRead)
  const marksFiguresRead = combineStatus(
    learnersRead,
    gradingRead,
    readStatus(classSubjectRead, marksRead, termsRead, bandsRead),
  )
  const attendanceFigureRead = combineStatus(learnersRead, readStatus(attendanceRead))

  const entries = useMemo(() => normalizeMarks(marks, grading), [marks, grading])
  const rows = useMemo(
    () => batchRows({ roster: rosterStudents(enrolments), classSubjects, entries, classId, termId, attendance }),
    [enrolments, classSubjects, entries, classId, termId, attendance],
  )
  const figures = batchFigures(rows)
  const className = klass ? String(klass.name) : ''
  const classAverage = classAverageText(figures.classAverage)

  return {
    classes,
    classId,
    chooseClass: setClassId,
    search,
    setSearch,
    className,
    schoolName: profile?.schools?.name ?? '',
    rows,
    kept: rows.filter((row) => matchesSearch(row.student, search)),
    figures,
    classAverage,
    scale: scaleMax(bands),
    bands,
    subtitle: reportsSubtitle({
      classLabel: className || t('app.reports.selectClass'),
      termName: term ? String(term.name) : null,
      learners: learnersRead.state === 'ready' ? t('app.reports.learnerCount', { count: rows.length }) : null,
      classAverage:
        classAverage && marksFiguresRead.state === 'ready'
          ? t('app.reports.classAverageInline', { average: classAverage })
          : null,
    }),
    learnersRead,
    marksFiguresRead,
    attendanceFigureRead,
    // Each card shows marks, rank and attendance: drawn only once every read behind them arrived.
    cardsRead: combineStatus(marksFiguresRead, attendanceFigureRead),
  }
}

export type ReportsPageData = ReturnType<typeof useReportsPage>
