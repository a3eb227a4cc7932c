import { useDeferredValue, useMemo, useState } from 'react'
import { useClasses, useMyClassIds, useTeachers } from '../../data/hooks/core-queries'
import type { Row } from '../../data/schema/database'
import { useRole } from '../../data/hooks/profile'
import type { ListView } from '../../ui/list-controls'
import { readStatus } from '../../ui/query-state'
import { useClassInsights } from './academic-hooks'
import { useSteadyRead } from '../../ui/steady-read'
import { filterClasses, visibleClasses, type ClassFilters, type ClassInsight } from './class-insights'

export interface ClassFigures {
  classes: number
  learners: number
  onTimetable: number
  withoutTeacher: number
}

/** The figures over the classes list, counted over the classes the user sees (not the filtered ones). */
export function classFigures(
  visible: readonly Pick<Row<'classes'>, 'id' | 'day_of_week' | 'teacher_id'>[],
  insights: ReadonlyMap<string, ClassInsight>,
): ClassFigures {
  return {
    classes: visible.length,
    learners: visible.reduce((sum, klass) => sum + (insights.get(klass.id)?.students ?? 0), 0),
    onTimetable: visible.filter((klass) => klass.day_of_week != null).length,
    withoutTeacher: visible.filter((klass) => !klass.teacher_id).length,
  }
}

export const NO_CLASS_FILTERS: ClassFilters = { search: '', day: 'all', teacher: 'all' }

/** The classes page's reads, filters and figures. */
export function useClassesPage() {
  const { role } = useRole()
  const classRead = useClasses()
  const { data: classes } = classRead
  const listRead = readStatus(classRead)
  const { data: teachers } = useTeachers()
  const myClassIds = useMyClassIds()
  const { insights, read } = useClassInsights()
  const insightsRead = useSteadyRead(read)
  const [filters, setFilters] = useState<ClassFilters>(NO_CLASS_FILTERS)
  const [view, setView] = useState<ListView>('table')

  const visible = useMemo(() => visibleClasses(role, classes ?? [], myClassIds), [role, classes, myClassIds])
  const deferredFilters = useDeferredValue(filters)
  const filtered = useMemo(
    () => filterClasses(visible, insights, deferredFilters),
    [visible, insights, deferredFilters],
  )
  const figures = useMemo(() => classFigures(visible, insights), [visible, insights])
  return {
    isAdmin: role === 'admin',
    teachers,
    insights,
    listRead,
    insightsRead,
    filters,
    setFilters,
    view,
    setView,
    filtered,
    figures,
  }
}

export type ClassesPageData = ReturnType<typeof useClassesPage>
