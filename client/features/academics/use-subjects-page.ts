import { useDeferredValue, useMemo, useState } from 'react'
import type { Row } from '../../data/schema/database'
import { useRole } from '../../data/hooks/profile'
import { useTableQuery } from '../../data/hooks/table-hooks'
import type { ListView } from '../../ui/list-controls'
import { combineStatus, readStatus, type ReadStatus } from '../../ui/query-state'
import { useSubjectCoverage } from './academic-hooks'
import { useSteadyRead } from '../../ui/steady-read'
import { coverageOf, filterSubjects, type CoverageFilter, type SubjectCoverage } from './subject-coverage'

export interface SubjectFigures {
  subjects: number
  withClasses: number
  notAssigned: number
  learners: number
  teachersInvolved: number
}

/** The figures over the subjects list, counted over every subject (not the filtered ones). */
export function subjectFigures(
  subjects: readonly Pick<Row<'subjects'>, 'id'>[],
  coverage: ReadonlyMap<string, SubjectCoverage>,
): SubjectFigures {
  const withClasses = subjects.filter((subject) => coverageOf(coverage, subject.id).classes > 0).length
  return {
    subjects: subjects.length,
    withClasses,
    notAssigned: subjects.length - withClasses,
    learners: subjects.reduce((sum, subject) => sum + coverageOf(coverage, subject.id).students, 0),
    teachersInvolved: new Set(subjects.flatMap((subject) => coverageOf(coverage, subject.id).teachers)).size,
  }
}

export interface SubjectReads {
  /** The subjects alone: their count needs no coverage. */
  subjects: ReadStatus
  /** The subjects with their coverage: what the figures and the export need. */
  figures: ReadStatus
  /** What the list waits for: filtering by coverage needs the placements, or every subject would look unassigned. */
  list: ReadStatus
  /** The list shows without its coverage, which failed: say so above it. */
  coverageFailed: boolean
}

export function subjectReads(filter: CoverageFilter, subjects: ReadStatus, coverage: ReadStatus): SubjectReads {
  const figures = combineStatus(subjects, coverage)
  const list = filter === 'all' ? subjects : figures
  return { subjects, figures, list, coverageFailed: list.state === 'ready' && coverage.state === 'failed' }
}

// One empty list while loading, so the memoised views below are not recomputed on every render.
const NO_SUBJECTS: never[] = []

/** The subjects page's reads, filters and figures. */
export function useSubjectsPage() {
  const { role } = useRole()
  const subjectRead = useTableQuery('subjects', { order: { column: 'name' } })
  const { coverage, read } = useSubjectCoverage()
  const coverageRead = useSteadyRead(read)
  const [search, setSearch] = useState('')
  const [filter, setFilter] = useState<CoverageFilter>('all')
  const [view, setView] = useState<ListView>('table')

  const all = subjectRead.data ?? NO_SUBJECTS
  const query = useDeferredValue(search)
  const filtered = useMemo(() => filterSubjects(all, coverage, query, filter), [all, coverage, query, filter])
  const figures = useMemo(() => subjectFigures(all, coverage), [all, coverage])
  return {
    isAdmin: role === 'admin',
    coverage,
    coverageRead,
    reads: subjectReads(filter, readStatus(subjectRead), coverageRead),
    search,
    setSearch,
    filter,
    setFilter,
    view,
    setView,
    filtered,
    figures,
  }
}
