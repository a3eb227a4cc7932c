import { useMemo } from 'react'
import { defineQuery, type RowOf } from '../../../data/queries/define-query'
import { useDefinedQuery, useDefinedQueryIn } from '../../../data/hooks/table-hooks'

const everyMark = defineQuery('marks')

/**
 * The marks of the given students, a request per hundred of them: a class's figures need its
 * learners' marks only, never every mark of the school, which on a large school held the page's
 * memory at hundreds of megabytes.
 */
export function useStudentMarks(studentIds: readonly string[], enabled = true) {
  return useDefinedQueryIn(everyMark, 'student_id', studentIds, enabled)
}

/** What the marks panel reads of a mark: the grading engine's columns and the key a save matches. */
const panelMark = defineQuery('marks', {
  columns: [
    'id',
    'student_id',
    'class_id',
    'subject_id',
    'term_id',
    'assessment_type_id',
    'assessment_id',
    'score',
    'max_score',
  ],
})

type Mark = RowOf<typeof panelMark>

/**
 * A class's marks as its marks panel uses them: the marks recorded in the class for anyone (a
 * learner who has since left it) and its learners' marks recorded elsewhere, each read once.
 */
export function useClassMarks(classId: string, studentIds: readonly string[], enabled = true): Mark[] {
  const recorded = useDefinedQuery(panelMark, { eq: { class_id: classId }, enabled: enabled && Boolean(classId) })
  const elsewhere = useDefinedQueryIn(panelMark, 'student_id', studentIds, enabled && Boolean(classId), {
    column: 'class_id',
    value: classId,
  })
  return useMemo(() => {
    const byId = new Map<string, Mark>()
    for (const mark of [...elsewhere.data, ...(recorded.data ?? [])]) byId.set(mark.id, mark)
    return [...byId.values()]
  }, [elsewhere.data, recorded.data])
}
