import { useQuery } from '@tanstack/react-query'
import { backendClient } from '../../core/backend/backend-client'
import { useDefinedQuery, useTableQuery } from '../../data/table-hooks'
import { classSubjectsForReports } from './queries'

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

/**
 * The student's place in the class, computed by the backend over classmates' marks that this
 * account may not read itself; refused (an error) for students the account may not see.
 */
export function useClassRank(studentId: string, classId: string, termId: string) {
  return useQuery({
    queryKey: ['class-rank', studentId, classId, termId],
    enabled: Boolean(studentId && classId),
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
  return {
    rolls: query.data ?? [],
    isLoading: query.isLoading,
    error: query.error,
    refetch: () => void query.refetch(),
  }
}
