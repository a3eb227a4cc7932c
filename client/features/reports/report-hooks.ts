import { useMemo } from 'react'
import { useQuery } from '@tanstack/react-query'
import { backendClient } from '../../core/backend/backend-client'
import { isDesktop } from '../../data/store/desktop'
import type { Row } from '../../data/schema/database'
import { useRole } from '../../data/hooks/profile'
import { useDefinedQuery, useTableQuery } from '../../data/hooks/table-hooks'
import { useStudentMarks } from '../assessment/marks/learner-marks'
import { classStanding } from '../assessment/grading/class-standing'
import { normalizeMarks, type GradingData } from '../assessment/grading/grades'
import { useGradingData } from '../assessment/grading/grading-hooks'
import { classSubjectsForReports } from './queries'
import type { ReportSubjectLink } from './report-card-model'

export interface ClassRank {
  rank: number | null
  graded: number
}

export interface HonourRollEntry {
  studentId: string
  name: string
  average: number
  rank: number
}

export interface HonourRoll {
  classId: string
  className: string
  entries: HonourRollEntry[]
}

/** The class's subjects with the subject's name and coefficient, on either road. */
export function useClassSubjectsWithNames(classId: string) {
  return useDefinedQuery(classSubjectsForReports, { eq: { class_id: classId }, enabled: Boolean(classId) })
}

/** Every term, earliest first. */
export function useTermsByStart() {
  return useTableQuery('terms', { order: { column: 'start_date', ascending: true } })
}

export interface ClassRankRead {
  data: ClassRank | undefined
  isLoading: boolean
  error: Error | null
  refetch: () => unknown
}

/** Rank and graded learners from rows the caller holds, by the class rule. */
export function rankFromRows(input: {
  marks: readonly Row<'marks'>[]
  grading: Pick<GradingData, 'assessments' | 'links' | 'types'>
  classSubjects: readonly ReportSubjectLink[]
  enrolments: readonly Pick<Row<'enrollments'>, 'student_id'>[]
  studentId: string
  classId: string
  termId: string
}): ClassRank {
  const studentIds = input.enrolments.map((row) => row.student_id)
  if (!studentIds.includes(input.studentId)) return { rank: null, graded: 0 }
  const standing = classStanding(normalizeMarks(input.marks, input.grading), input.classSubjects, studentIds, {
    classId: input.classId,
    termId: input.termId,
  })
  return { rank: standing.results.get(input.studentId)?.rank ?? null, graded: standing.graded }
}

/**
 * The student's place in the class. Inside the desktop shell an administrator's or teacher's
 * mirror holds every mark of the class, so it is computed there (offline too, and from the same
 * rows as the card's own figures). Everyone else asks the backend, which computes it over
 * classmates' marks that families may not read; it refuses students the account may not see.
 */
export function useClassRank(
  studentId: string,
  classId: string,
  termId: string,
  classSubjects: readonly ReportSubjectLink[],
): ClassRankRead {
  const { role, isLoading: roleLoading } = useRole()
  const fromMirror = isDesktop() && (role === 'admin' || role === 'teacher')
  const wanted = Boolean(studentId && classId) && !roleLoading
  const remote = useQuery({
    queryKey: ['class-rank', studentId, classId, termId],
    enabled: wanted && !fromMirror,
    retry: false,
    queryFn: async (): Promise<ClassRank> => {
      const { data, error } = await backendClient.rpc('student_class_rank', {
        _student_id: studentId,
        _class_id: classId,
        _term_id: termId,
      })
      if (error) throw new Error(error.message)
      const row = (data ?? {}) as { rank?: number | null; graded?: number }
      return { rank: row.rank ?? null, graded: row.graded ?? 0 }
    },
  })
  const local = wanted && fromMirror
  const enrolments = useTableQuery('enrollments', { eq: { class_id: classId }, enabled: local })
  const classmates = useMemo(() => (enrolments.data ?? []).map((row) => String(row.student_id)), [enrolments.data])
  const marks = useStudentMarks(classmates, local)
  const marksArrived = marks.reads.every((read) => read.data !== undefined)
  const marksLoading = marks.reads.some((read) => read.isLoading)
  const grading = useGradingData()
  const mirrorRank = useMemo(
    () =>
      local && marksArrived && enrolments.data && !grading.isLoading
        ? rankFromRows({
            marks: marks.data,
            grading,
            classSubjects,
            enrolments: enrolments.data,
            studentId,
            classId,
            termId,
          })
        : undefined,
    [local, marksArrived, marks.data, enrolments.data, grading, classSubjects, studentId, classId, termId],
  )
  if (!fromMirror)
    return { data: remote.data, isLoading: remote.isLoading, error: remote.error, refetch: remote.refetch }
  return {
    data: mirrorRank,
    isLoading: marksLoading || enrolments.isLoading || grading.isLoading,
    error: marks.reads.find((read) => read.error)?.error ?? enrolments.error ?? null,
    refetch: () => Promise.all([...marks.reads.map((read) => read.refetch()), enrolments.refetch()]),
  }
}

interface RollRow {
  class_id: string
  class_name: string
  entries: { student_id: string; name: string; average: number; rank: number }[]
}

/** Each class's best students in the term (every mark when there is no term), from the backend. */
export function useHonourRolls(
  termId: string,
  perClass = 3,
): { rolls: HonourRoll[]; isLoading: boolean; error: Error | null; refetch: () => void } {
  const query = useQuery({
    queryKey: ['honour-roll', termId, perClass],
    // One quick retry hides a blip; a real failure shows (with its retry) within a second.
    retry: 1,
    queryFn: async (): Promise<HonourRoll[]> => {
      const { data, error } = await backendClient.rpc('honour_roll', { _term_id: termId, _per_class: perClass })
      if (error) throw new Error(error.message)
      return ((data ?? []) as RollRow[]).map((row) => ({
        classId: row.class_id,
        className: row.class_name,
        entries: row.entries.map((e) => ({ studentId: e.student_id, name: e.name, average: e.average, rank: e.rank })),
      }))
    },
  })
  // A failed refresh keeps the rolls already shown; a failure with nothing to show is the error.
  return {
    rolls: query.data ?? [],
    isLoading: query.isLoading,
    error: query.data ? null : query.error,
    refetch: () => void query.refetch(),
  }
}
