import { useMemo } from 'react'
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query'
import { backendClient } from '../../core/backend/backend-client'
import { isDesktop } from '../../data/store/desktop'
import { embedLocal, fieldsWithKeys } from '../../data/store/embed-local'
import { localQuery } from '../../data/store/local-store'
import { readOrderedPages, type OrderKey } from '../../data/hooks/paged-read'
import { useDefinedQuery, useDefinedQueryIn } from '../../data/hooks/table-hooks'
import { noSchoolError, useProfile } from '../../data/hooks/profile'
import { deleteLocal, deleteRemote, saveLocal, saveRemote } from '../../data/hooks/record-roads'
import type { Insert } from '../../data/schema/database'
import { timetablePeriods, type TimetablePeriod } from './queries'
import { sortSlots, type SlotForm } from './timetable-rules'

const SLOT_ORDER: OrderKey[] = [{ column: 'day_of_week' }, { column: 'start_time' }]

async function readSlots(): Promise<TimetablePeriod[]> {
  if (isDesktop()) {
    const { columns, embeds } = timetablePeriods
    const slots = await localQuery('timetable_slots', { fields: fieldsWithKeys(columns, embeds) })
    const rows = await embedLocal(slots, embeds ?? [])
    // The mirror holds the backend's rows as they were pulled, with the same related records embedded.
    return sortSlots(rows as TimetablePeriod[])
  }
  // Every page: the clash check must see every period of the school.
  return readOrderedPages<TimetablePeriod>(SLOT_ORDER, (after, size, counted) => {
    let request = backendClient
      .from('timetable_slots')
      .select(timetablePeriods.select, counted ? { count: 'exact' } : undefined)
    if (after !== null) request = request.or(after)
    for (const { column } of SLOT_ORDER) request = request.order(column, { ascending: true })
    return request.order('id', { ascending: true }).limit(size)
  })
}

export function useTimetableSlots() {
  return useQuery({ queryKey: ['timetable_slots'], queryFn: readSlots })
}

/**
 * One teacher's week, never the whole school's: the periods they teach, and the periods of their
 * classes that someone else or no one teaches (the week keeps the untaught ones), in week order.
 */
export function useTeacherSlots(teacherId: string | null, classIds: ReadonlySet<string>) {
  const enabled = Boolean(teacherId)
  const own = useDefinedQuery(timetablePeriods, { eq: { teacher_id: teacherId ?? '' }, enabled })
  // Callers build the set afresh on each render: the list follows its members, not its identity.
  const classKey = [...classIds].sort().join(',')
  const classList = useMemo(() => (classKey ? classKey.split(',') : []), [classKey])
  const others = useDefinedQueryIn(
    timetablePeriods,
    'class_id',
    classList,
    enabled,
    teacherId ? { column: 'teacher_id', value: teacherId } : undefined,
  )
  const data = useMemo(() => (own.data ? sortSlots([...own.data, ...others.data]) : undefined), [own.data, others.data])
  return { data }
}

function useInvalidateSlots() {
  const queryClient = useQueryClient()
  return () => queryClient.invalidateQueries({ queryKey: ['timetable_slots'] })
}

export function useSaveSlot() {
  const { data: profile } = useProfile()
  const invalidate = useInvalidateSlots()
  return useMutation({
    mutationFn: async ({ form, newId }: { form: SlotForm; newId?: string }): Promise<string> => {
      const schoolId = profile?.school_id
      if (!schoolId) throw noSchoolError()
      const values: Insert<'timetable_slots'> = {
        school_id: schoolId,
        class_id: form.class_id,
        subject_id: form.subject_id,
        teacher_id: form.teacher_id,
        term_id: form.term_id,
        day_of_week: form.day_of_week,
        start_time: form.start_time,
        end_time: form.end_time,
        room: form.room.trim() || null,
      }
      const input = { id: form.id, newId, values }
      return isDesktop() ? saveLocal('timetable_slots', input) : saveRemote('timetable_slots', input)
    },
    onSuccess: invalidate,
  })
}

export function useDeleteSlot() {
  const invalidate = useInvalidateSlots()
  return useMutation({
    mutationFn: (id: string) =>
      isDesktop() ? deleteLocal('timetable_slots', id) : deleteRemote('timetable_slots', id),
    onSuccess: invalidate,
  })
}
