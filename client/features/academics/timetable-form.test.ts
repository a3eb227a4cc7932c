import { describe, expect, it } from 'vitest'
import { blankSlotForm, classSlotsOf, currentTermOf, slotFormOf, slotsOnDay } from './timetable-form'
import type { TimetableSlot } from './timetable-rules'

const period = (id: string, fields: Partial<TimetableSlot>): TimetableSlot => ({
  id,
  class_id: 'form1',
  subject_id: 'math',
  teacher_id: 'ada',
  term_id: 'term1',
  day_of_week: 1,
  start_time: '08:00:00',
  end_time: '09:00:00',
  room: null,
  ...fields,
})

describe('the term new periods go to', () => {
  it.each([
    ['the first marked current', [{ id: 'a' }, { id: 'b', is_current: true }, { id: 'c', is_current: true }], 'b'],
    ['none when no term is current', [{ id: 'a', is_current: false }], null],
    ['none before the terms arrive', undefined, null],
  ])('%s', (_, terms, expected) => {
    expect(currentTermOf(terms)?.id ?? null).toBe(expected)
  })

  it('is stamped on a new period, or left empty without a current term', () => {
    expect(blankSlotForm('form1', { id: 'term2' }, 3)).toEqual({
      class_id: 'form1',
      subject_id: null,
      teacher_id: null,
      term_id: 'term2',
      day_of_week: 3,
      start_time: '08:00',
      end_time: '09:00',
      room: '',
    })
    expect(blankSlotForm('form1', null, 0).term_id).toBeNull()
  })
})

describe('the form an existing period opens with', () => {
  it('keeps its id and fields, with times as HH:MM and a missing room as an empty field', () => {
    const slot = period('p1', { day_of_week: '5' as unknown as number, start_time: '13:30:00', end_time: '14:15' })
    expect(slotFormOf(slot)).toEqual({
      id: 'p1',
      class_id: 'form1',
      subject_id: 'math',
      teacher_id: 'ada',
      term_id: 'term1',
      day_of_week: 5,
      start_time: '13:30',
      end_time: '14:15',
      room: '',
    })
    expect(slotFormOf(period('p2', { room: 'Lab' })).room).toBe('Lab')
  })
})

describe("the chosen class's week", () => {
  const school = [
    period('late-monday', { start_time: '10:00:00' }),
    period('other-class', { class_id: 'form2' }),
    period('tuesday', { day_of_week: 2, start_time: '07:30' }),
    period('early-monday', { start_time: '08:00' }),
    period('mirror-tuesday', { day_of_week: '2' as unknown as number, start_time: '09:00' }),
  ]

  it("keeps only the class's periods, by weekday then start", () => {
    expect(classSlotsOf(school, 'form1').map((slot) => slot.id)).toEqual([
      'early-monday',
      'late-monday',
      'tuesday',
      'mirror-tuesday',
    ])
    expect(classSlotsOf(school, null)).toEqual([])
    expect(classSlotsOf(undefined, 'form1')).toEqual([])
  })

  it('puts each period under its day, a day stored as text included', () => {
    const week = classSlotsOf(school, 'form1')
    expect(slotsOnDay(week, 2).map((slot) => slot.id)).toEqual(['tuesday', 'mirror-tuesday'])
    expect(slotsOnDay(week, 0)).toEqual([])
  })
})
