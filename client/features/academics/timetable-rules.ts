/** Weekly periods: the clash check every save passes, and the week's column order. */
import type { TFunction } from 'i18next'
import type { Row } from '../../data/schema/database'

/** A period as the rules need it; the names of its class, subject and teacher where the read embeds them. */
export type TimetableSlot = Pick<
  Row<'timetable_slots'>,
  'id' | 'class_id' | 'subject_id' | 'teacher_id' | 'term_id' | 'day_of_week' | 'start_time' | 'end_time' | 'room'
> & {
  school_id?: string
  classes?: Pick<Row<'classes'>, 'id' | 'name'> | null
  subjects?: Pick<Row<'subjects'>, 'id' | 'name'> | null
  teachers?: Pick<Row<'teachers'>, 'id' | 'full_name'> | null
}

export interface SlotForm {
  id?: string
  class_id: string
  subject_id: string | null
  teacher_id: string | null
  term_id: string | null
  day_of_week: number
  start_time: string
  end_time: string
  room: string
}

/** Monday first, Sunday last. */
export const WEEK_ORDER = [1, 2, 3, 4, 5, 6, 0] as const

export function toHHMM(time: string | null | undefined): string {
  return time ? time.slice(0, 5) : ''
}

/** Zero-padded 24-hour texts compare correctly as text; periods that only touch do not overlap. */
export function slotsOverlap(startA: string, endA: string, startB: string, endB: string): boolean {
  return toHHMM(startA) < toHHMM(endB) && toHHMM(endA) > toHHMM(startB)
}

const roomKey = (room: string | null | undefined) => (room ?? '').trim().toLowerCase()

/** Why a period cannot be saved: a text of the catalogue's `app.timetable.clash` and its values. */
export type SlotClash =
  | { reason: 'endBeforeStart' }
  | { reason: 'classBusy'; className?: string; subject?: string; start: string; end: string }
  | { reason: 'teacherBusy'; teacher?: string; className?: string; start: string; end: string }
  | { reason: 'roomTaken'; room: string; className?: string; start: string; end: string }

/** The first clash (class, then teacher, then room) against every period of the school, or null. */
export function validateSlot(slots: readonly TimetableSlot[], form: SlotForm): SlotClash | null {
  if (!(toHHMM(form.end_time) > toHHMM(form.start_time))) return { reason: 'endBeforeStart' }
  const candidates = slots.filter(
    (slot) =>
      slot.id !== form.id &&
      Number(slot.day_of_week) === Number(form.day_of_week) &&
      slotsOverlap(form.start_time, form.end_time, slot.start_time, slot.end_time),
  )
  const times = (slot: TimetableSlot) => ({ start: toHHMM(slot.start_time), end: toHHMM(slot.end_time) })
  const sameClass = candidates.find((slot) => slot.class_id === form.class_id)
  if (sameClass) {
    return {
      reason: 'classBusy',
      className: sameClass.classes?.name,
      subject: sameClass.subjects?.name,
      ...times(sameClass),
    }
  }
  if (form.teacher_id) {
    const sameTeacher = candidates.find((slot) => slot.teacher_id === form.teacher_id)
    if (sameTeacher) {
      return {
        reason: 'teacherBusy',
        teacher: sameTeacher.teachers?.full_name,
        className: sameTeacher.classes?.name,
        ...times(sameTeacher),
      }
    }
  }
  const room = roomKey(form.room)
  if (room) {
    const sameRoom = candidates.find((slot) => roomKey(slot.room) === room)
    if (sameRoom) {
      return { reason: 'roomTaken', room: sameRoom.room ?? '', className: sameRoom.classes?.name, ...times(sameRoom) }
    }
  }
  return null
}

/** The clash in the reader's language; names a period lacks are said in general words. */
export function clashText(clash: SlotClash, t: TFunction): string {
  const key = `app.timetable.clash.${clash.reason}`
  switch (clash.reason) {
    case 'endBeforeStart':
      return t(key)
    case 'classBusy':
      return t(key, {
        ...clash,
        className: clash.className ?? t('app.timetable.clash.thisClass'),
        subject: clash.subject ?? t('app.timetable.clash.aPeriod'),
      })
    case 'teacherBusy':
      return t(key, {
        ...clash,
        teacher: clash.teacher ?? t('app.timetable.clash.thisTeacher'),
        className: clash.className ?? t('app.timetable.clash.anotherClass'),
      })
    case 'roomTaken':
      return t(key, { ...clash, className: clash.className ?? t('app.timetable.clash.anotherClass') })
  }
}

/** Ordered by weekday, then by the HH:MM start. */
export function sortSlots<T extends Pick<TimetableSlot, 'day_of_week' | 'start_time'>>(slots: readonly T[]): T[] {
  return [...slots].sort(
    (a, b) =>
      Number(a.day_of_week) - Number(b.day_of_week) ||
      (toHHMM(a.start_time) < toHHMM(b.start_time) ? -1 : toHHMM(a.start_time) > toHHMM(b.start_time) ? 1 : 0),
  )
}
