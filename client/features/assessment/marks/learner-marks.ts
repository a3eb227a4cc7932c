import { useMemo } from 'react'
import { defineQuery, type RowOf } from '../../../data/queries/define-query'
import { useDefinedQueryIn, useTableQuery } from '../../../data/hooks/table-hooks'

const everyMark = defineQuery('marks')

/**
 * The marks of the given students, a request per hundred of them: a class's figures need its
 * learners' marks only, never every mark of the school, which on a large school held the page's
 * memory at hundreds of megabytes.
 */
export function useStudentMarks(studentIds: readonly string[], enabled = true) {
  return useDefinedQueryIn(everyMark, 'student_id', studentIds, enabled)
}

type Mark = RowOf<typeof everyMark>

/**
 * A class's marks as its marks panel uses them: its learners' marks wherever they were recorded,
 * and the marks recorded in the class for anyone (a learner who has since left it), each once.
 */
export function useClassMarks(classId: string, studentIds: readonly string[], enabled = true): Mark[] {
  const learners = useStudentMarks(studentIds, enabled)
  const recorded = useTableQuery('marks', { eq: { class_id: classId }, enabled: enabled && Boolean(classId) })
  return useMemo(() => {
    const byId = new Map<string, Mark>()
    for (const mark of [...learners.data, ...(recorded.data ?? [])]) byId.set(mark.id, mark)
    return [...byId.values()]
  }, [learners.data, recorded.data])
}
