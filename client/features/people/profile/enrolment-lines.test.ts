import { describe, expect, it } from 'vitest'
import { enrolOptions, scheduleLine } from './enrolment-lines'

describe('enrolOptions', () => {
  const classes = [
    { id: 'a', name: 'A' },
    { id: 'b', name: 'B' },
  ]
  it('offers every class when the only enrolment points at a deleted class', () => {
    expect(enrolOptions(classes, [{ id: 'e1', classes: null }]).map((c) => c.id)).toEqual(['a', 'b'])
  })
  it('does not offer a class already enrolled', () => {
    expect(enrolOptions(classes, [{ id: 'e1', classes: { id: 'a', name: 'A' } }]).map((c) => c.id)).toEqual(['b'])
  })
})

describe('scheduleLine', () => {
  it.each([
    [{ day_of_week: null, room: 'R1' }, '— · R1'],
    [{ day_of_week: 0, start_time: '08:00', end_time: '09:30' }, 'Sunday 8:00 AM–9:30 AM'],
    [{ day_of_week: 1, start_time: '13:15' }, 'Monday 1:15 PM'],
    [{ day_of_week: 2 }, 'Tuesday —'],
  ])('%j reads %j', (fields, expected) => {
    expect(scheduleLine({ id: 'c', name: 'C', ...fields })).toBe(expected)
  })
})
