import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query'
import { backendClient } from '../../core/backend/backend-client'
import { isDesktop } from '../../data/store/desktop'
import { embedLocal } from '../../data/store/embed-local'
import type { EmbedSpec } from '../../data/store/embed-local'
import { localQuery } from '../../data/store/local-store'
import { readAllPages } from '../../data/hooks/paged-read'
import { useProfile } from '../../data/hooks/profile'
import { deleteLocal, deleteRemote, saveLocal, saveRemote } from '../../data/hooks/record-roads'
import { sortSlots, type SlotForm, type TimetableSlot } from './timetable-rules'

export const SLOT_SELECT =
  'id, school_id, class_id, subject_id, teacher_id, term_id, day_of_week, start_time, end_time, room, classes(id, name), subjects(id, name), teachers(id, full_name)'

const SLOT_EMBEDS: EmbedSpec[] = [
  { key: 'classes', table: 'classes', cardinality: 'one', localKey: 'class_id', select: ['id', 'name'] },
  { key: 'subjects', table: 'subjects', cardinality: 'one', localKey: 'subject_id', select: ['id', 'name'] },
  { key: 'teachers', table: 'teachers', cardinality: 'one', localKey: 'teacher_id', select: ['id', 'full_name'] },
]

async function readSlots(): Promise<TimetableSlot[]> {
  if (isDesktop()) {
    const rows = await embedLocal(await localQuery('timetable_slots'), SLOT_EMBEDS)
    return sortSlots(rows as unknown as TimetableSlot[])
  }
  // Every page: the clash check must see every period of the school.
  return readAllPages<TimetableSlot>((from, to, counted) =>
    backendClient
      .from('timetable_slots')
      .select(SLOT_SELECT, counted ? { count: 'exact' } : undefined)
      .order('day_of_week', { ascending: true })
      .order('start_time', { ascending: true })
      .order('id', { ascending: true })
      .range(from, to),
  )
}

export function useTimetableSlots() {
  return useQuery({ queryKey: ['timetable_slots'], queryFn: readSlots })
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
      if (!schoolId) throw new Error('Missing school')
      const values = {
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
