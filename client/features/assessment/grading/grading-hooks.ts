import { useMemo } from 'react'
import { useCurrentTerm } from '../../../data/hooks/core-queries'
import { useDefinedQuery, useTableQuery } from '../../../data/hooks/table-hooks'
import { gradingAssessments, gradingLinks } from '../queries'
import type { Row } from '../../../data/schema/database'
import type { GradingData } from './grades'
import { readStatus, type ReadStatus } from '../../../ui/query-state'

export interface GradingSetup {
  types: readonly Row<'assessment_types'>[]
  /** Highest `min_score` first, the order `bandFor` expects. */
  bands: readonly Row<'grade_bands'>[]
  term: Row<'terms'> | null
}

const NO_ROWS: readonly never[] = []

/** Assessment types, oldest first: the order every select of them uses. */
export function useAssessmentTypes() {
  return useTableQuery('assessment_types', { order: { column: 'created_at', ascending: true } })
}

export function useGradeBands() {
  return useTableQuery('grade_bands', { order: { column: 'min_score', ascending: false } })
}

export function useGradingData(): GradingData {
  return useGradingReads().grading
}

/** The grading data with the state of the reads it is made of, for screens that show their failure. */
export function useGradingReads(): { grading: GradingData; read: ReadStatus } {
  const assessments = useDefinedQuery(gradingAssessments)
  const links = useDefinedQuery(gradingLinks)
  const types = useAssessmentTypes()
  const isLoading = assessments.isLoading || links.isLoading || types.isLoading
  // One object per change of the reads, so callers can memoise on it.
  const grading = useMemo(
    () => ({
      assessments: assessments.data ?? NO_ROWS,
      links: links.data ?? NO_ROWS,
      types: types.data ?? NO_ROWS,
      isLoading,
    }),
    [assessments.data, links.data, types.data, isLoading],
  )
  return { grading, read: readStatus(assessments, links, types) }
}

export function useGradingSetup(): GradingSetup {
  const types = useAssessmentTypes()
  const bands = useGradeBands()
  const term = useCurrentTerm()
  return { types: types.data ?? NO_ROWS, bands: bands.data ?? [], term }
}
