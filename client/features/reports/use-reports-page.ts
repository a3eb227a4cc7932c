import { useEffect, useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { useClasses, useRoster } from '../../data/hooks/core-queries'
import { useProfile } from '../../data/hooks/profile'
import { useAggregate } from '../../data/hooks/table-hooks'
import { combineStatus, readStatus } from '../../ui/query-state'
import { matchesSearch, rosterStudents } from '../assessment/attendance/attendance-model'
import { normalizeMarks, scaleMax } from '../assessment/grading/grades'
import { useGradeBands, useGradingReads } from '../assessment/grading/grading-hooks'
import { useStudentMarks } from '../assessment/marks/learner-marks'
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
    if (!classId && classes[0]) setClassId(classes[0].id)
  }, [classId, classes])
  const klass = classes.find((c) => c.id === classId) ?? null
  const classSubjectRead = useClassSubjectsWithNames(classId)
  const { data: classSubjects = [] } = classSubjectRead
  const { grading, read: gradingRead } = useGradingReads()
  const rosterRead = useRoster(classId)
  const { data: enrolments } = rosterRead
  const roster = useMemo(() => rosterStudents(enrolments), [enrolments])
  const learnerIds = useMemo(() => roster.map((student) => student.id), [roster])
  // The class's learners' marks, each learner's read on its own: never every mark of the school.
  const { data: marks, reads: marksReads } = useStudentMarks(learnerIds)
  const termsRead = useTermsByStart()
  const { data: terms = [] } = termsRead
  // The term a card opens on, so each summary matches the card it links to.
  const term = resolveTerm(terms, undefined)
  const termId = term ? term.id : ''
  const bandsRead = useGradeBands()
  const { data: bands = [] } = bandsRead
  const attendanceRead = useAggregate(attendanceStudentTally, { eq: { class_id: classId }, enabled: Boolean(classId) })
  const { data: attendance = [] } = attendanceRead
  const learnersRead = readStatus(classRead, rosterRead)
  const marksFiguresRead = combineStatus(
    learnersRead,
    gradingRead,
    readStatus(classSubjectRead, termsRead, bandsRead, ...marksReads),
  )
  const attendanceFigureRead = combineStatus(learnersRead, readStatus(attendanceRead))

  const entries = useMemo(() => normalizeMarks(marks, grading), [marks, grading])
  const rows = useMemo(
    () => batchRows({ roster, classSubjects, entries, classId, termId, attendance }),
    [roster, classSubjects, entries, classId, termId, attendance],
  )
  const figures = batchFigures(rows)
  const className = klass ? klass.name : ''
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
      termName: term ? term.name : null,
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
