// The timetable page's derivations: which term new periods go to, the form a period opens with,
// and the periods of the chosen class by day.
import type { DataRecord } from '../../data/store/mirror-query'
import { sortSlots, toHHMM, type SlotForm, type TimetableSlot } from './timetable-rules'

/** The first term, by start date, that is marked current. */
export function currentTermOf(terms: readonly DataRecord[] | undefined): DataRecord | null {
  return terms?.find((term) => term.is_current === true) ?? null
}

/** A new period of the class on the day: one hour from 08:00, in the current term when there is one. */
export function blankSlotForm(classId: string, currentTerm: DataRecord | null, day: number): SlotForm {
  return {
    class_id: classId,
    subject_id: null,
    teacher_id: null,
    term_id: currentTerm ? String(currentTerm.id) : null,
    day_of_week: day,
    start_time: '08:00',
    end_time: '09:00',
    room: '',
  }
}

/** The form an existing period opens with: times as HH:MM, no room as an empty field. */
export function slotFormOf(slot: TimetableSlot): SlotForm {
  return {
    id: slot.id,
    class_id: slot.class_id,
    subject_id: slot.subject_id,
    teacher_id: slot.teacher_id,
    term_id: slot.term_id,
    day_of_week: Number(slot.day_of_week),
    start_time: toHHMM(slot.start_time),
    end_time: toHHMM(slot.end_time),
    room: slot.room ?? '',
  }
}

/** The class's periods, by weekday and start. */
export function classSlotsOf(slots: readonly TimetableSlot[] | undefined, classId: string | null): TimetableSlot[] {
  return sortSlots((slots ?? []).filter((slot) => slot.class_id === classId))
}

/** The periods on one weekday (stored days may arrive as text from the mirror). */
export function slotsOnDay(slots: readonly TimetableSlot[], day: number): TimetableSlot[] {
  return slots.filter((slot) => Number(slot.day_of_week) === day)
}
