import { useQuery } from '@tanstack/react-query'
import { readDefined, tableRoad } from '../../data/hooks/table-hooks'
import type { RowOf } from '../../data/queries/define-query'
import { sortSlots } from '../academics/timetable-rules'
import { schedulePeriods } from './queries'

export type SchedulePeriod = RowOf<typeof schedulePeriods>

/**
 * The school's periods as the home's schedule shows them, by weekday then start (ties by id on the
 * backend). Cached under the periods' kind, so a period saved refreshes it.
 */
export function useSchedulePeriods() {
  return useQuery({
    queryKey: ['timetable_slots', 'schedule', tableRoad('timetable_slots')],
    queryFn: async () => sortSlots(await readDefined(schedulePeriods)),
  })
}
