import { useMemo } from 'react'
import { useNavigate, useParams, useSearch } from '@tanstack/react-router'
import { useStudent, useStudentClasses } from '../../data/hooks/core-queries'
import { useProfile, useRole } from '../../data/hooks/profile'
import { useAggregate, useTableQuery } from '../../data/hooks/table-hooks'
import { normalizeMarks } from '../assessment/grading/grades'
import { useGradeBands, useGradingData } from '../assessment/grading/grading-hooks'
import { useLogoUrl, useSchool } from '../setup/school-hooks'
import { cardFigures, subjectRows } from './report-card-figures'
import { cardResults, resolveTerm, termAttendance } from './report-card-model'
import { attendanceByDay } from './queries'
import { useClassRank, useClassSubjectsWithNames, useTermsByStart } from './report-hooks'
import { useQrDataUrl, verifyUrl } from './verification'

/**
 * Everything one student's report card shows, for the term in the address: the student and the
 * class, the school's letterhead, the results and rank, the term's attendance and the QR code.
 */
export function useReportCard() {
  const { studentId = '' } = useParams({ strict: false })
  const search = useSearch({ strict: false })
  const navigate = useNavigate()
  const { data: profile } = useProfile()
  const { role } = useRole()
  const { data: school } = useSchool()
  const { data: logoUrl } = useLogoUrl((school?.logo_url as string | null | undefined) ?? null)
  const student = useStudent(studentId)
  const { data: enrolments = [] } = useStudentClasses(studentId)
  const klass = enrolments[0]?.classes ?? null
  const classId = klass ? klass.id : ''
  const { data: terms = [] } = useTermsByStart()
  const { data: bands = [] } = useGradeBands()
  const grading = useGradingData()
  const { data: classSubjects = [] } = useClassSubjectsWithNames(classId)
  const { data: marks = [] } = useTableQuery('marks', { eq: { student_id: studentId }, enabled: Boolean(studentId) })
  const { data: attendance = [] } = useAggregate(attendanceByDay, {
    eq: { student_id: studentId },
    enabled: Boolean(studentId),
  })
  const term = resolveTerm(terms, search.term)
  const termId = term ? term.id : ''
  const rank = useClassRank(studentId, classId, termId, classSubjects)
  const code = student.data?.verification_code ?? ''
  const { data: qr } = useQrDataUrl(code ? verifyUrl(code) : '')

  const { lines, overall } = useMemo(
    () => cardResults(normalizeMarks(marks, grading), classSubjects, { studentId, classId, termId }),
    [marks, grading, classSubjects, studentId, classId, termId],
  )
  const className = klass ? klass.name : null
  const figures = cardFigures({
    overall,
    bands,
    rank: rank.data,
    rankFailed: Boolean(rank.error),
    termAttendance: term ? termAttendance(attendance, term) : null,
    className,
    termName: term ? term.name : null,
  })

  return {
    studentId,
    loading: student.isLoading,
    student: student.data ?? null,
    name: `${student.data?.first_name ?? ''} ${student.data?.last_name ?? ''}`.trim(),
    family: role === 'parent' || role === 'student',
    schoolId: profile?.school_id ?? null,
    school: {
      name: (school?.name as string | undefined) || '',
      address: school?.address ? String(school.address) : null,
      phone: school?.phone ? String(school.phone) : null,
      logoUrl: logoUrl ?? null,
    },
    qr: qr ?? null,
    className,
    terms,
    term,
    termId,
    chooseTerm: (value: string) => void navigate({ to: '.', search: { term: value } }),
    rank,
    figures,
    subjects: subjectRows(lines, bands),
  }
}

export type ReportCard = ReturnType<typeof useReportCard>
