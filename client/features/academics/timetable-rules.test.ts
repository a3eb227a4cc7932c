import { beforeAll, describe, expect, it } from 'vitest'
import { i18n, i18nReady } from '../../i18n/i18n'
import {
  WEEK_ORDER,
  clashText,
  slotsOverlap,
  sortSlots,
  toHHMM,
  validateSlot,
  type SlotForm,
  type TimetableSlot,
} from './timetable-rules'

const period = (id: string, fields: Partial<TimetableSlot>): TimetableSlot => ({
  id,
  class_id: 'form1',
  subject_id: 'math',
  teacher_id: 'ada',
  term_id: 'term1',
  day_of_week: 1,
  start_time: '08:00:00',
  end_time: '09:00:00',
  room: 'Room 101',
  classes: { id: 'form1', name: 'Form 1' },
  subjects: { id: 'math', name: 'Mathematics' },
  teachers: { id: 'ada', full_name: 'Ada Okafor' },
  ...fields,
})

const SCHOOL = [
  period('p1', {}),
  period('p2', {
    class_id: 'form2',
    classes: { id: 'form2', name: 'Form 2' },
    teacher_id: 'ben',
    teachers: { id: 'ben', full_name: 'Ben Tabi' },
    room: 'Lab',
    start_time: '10:00',
    end_time: '11:00',
  }),
  period('p3', {
    term_id: 'old-term',
    class_id: 'form3',
    classes: null,
    subjects: null,
    teacher_id: null,
    teachers: null,
    room: null,
    day_of_week: 2,
  }),
]

const form = (fields: Partial<SlotForm>): SlotForm => ({
  class_id: 'form9',
  subject_id: null,
  teacher_id: null,
  term_id: 'term2',
  day_of_week: 1,
  start_time: '08:00',
  end_time: '09:00',
  room: '',
  ...fields,
})

describe('validateSlot', () => {
  beforeAll(() => i18nReady)
  const inEnglish = (fields: Partial<SlotForm>) => {
    const clash = validateSlot(SCHOOL, form(fields))
    return clash && clashText(clash, i18n.getFixedT('en'))
  }

  it.each<[string, Partial<SlotForm>, string | null]>([
    ['end equal to start', { start_time: '09:00', end_time: '09:00' }, 'The end time must be after the start time.'],
    ['end before start', { start_time: '10:00', end_time: '09:00' }, 'The end time must be after the start time.'],
    ['touching periods of one class', { class_id: 'form1', start_time: '09:00', end_time: '10:00' }, null],
    [
      'overlap in one class',
      { class_id: 'form1', start_time: '08:30', end_time: '09:30' },
      'Class conflict: Form 1 already has Mathematics from 08:00 to 09:00.',
    ],
    [
      'the teacher elsewhere',
      { teacher_id: 'ben', start_time: '10:30', end_time: '11:30' },
      'Teacher conflict: Ben Tabi is already teaching Form 2 from 10:00 to 11:00.',
    ],
    ['the teacher on another day', { teacher_id: 'ben', day_of_week: 3, start_time: '10:30', end_time: '11:30' }, null],
    [
      'the room in another case with spaces',
      { room: '  lab ', start_time: '10:30', end_time: '11:00' },
      'Room conflict: Lab is taken by Form 2 from 10:00 to 11:00.',
    ],
    ['no teacher and no room never clash', { start_time: '10:00', end_time: '11:00' }, null],
    [
      'a period of a past term without names',
      { class_id: 'form3', day_of_week: 2 },
      'Class conflict: this class already has a period from 08:00 to 09:00.',
    ],
    [
      'class before teacher before room',
      { class_id: 'form1', teacher_id: 'ada', room: 'room 101' },
      'Class conflict: Form 1 already has Mathematics from 08:00 to 09:00.',
    ],
    [
      'teacher before room',
      { teacher_id: 'ada', room: 'room 101' },
      'Teacher conflict: Ada Okafor is already teaching Form 1 from 08:00 to 09:00.',
    ],
    ['an edited period against itself', { id: 'p1', class_id: 'form1', teacher_id: 'ada', room: 'Room 101' }, null],
  ])('%s', (_case, fields, expected) => {
    expect(inEnglish(fields)).toBe(expected)
  })

  it('says the clash in French, with general words for missing names', () => {
    const fr = i18n.getFixedT('fr')
    expect(clashText(validateSlot(SCHOOL, form({ class_id: 'form3', day_of_week: 2 }))!, fr)).toBe(
      'Conflit de classe : cette classe a déjà un cours de 08:00 à 09:00.',
    )
  })
})

describe('times and order', () => {
  it('compare HH:MM texts, seconds ignored', () => {
    expect(toHHMM('08:05:00')).toBe('08:05')
    expect(toHHMM(null)).toBe('')
    expect(slotsOverlap('08:00', '09:00', '08:59:59', '10:00')).toBe(true)
    expect(slotsOverlap('08:00', '09:00', '09:00:00', '10:00')).toBe(false)
  })

  it('put Saturday and then Sunday last and sort periods by weekday then start', () => {
    expect(WEEK_ORDER).toEqual([1, 2, 3, 4, 5, 6, 0])
    const sorted = sortSlots([
      period('a', { day_of_week: 2, start_time: '08:00' }),
      period('b', { day_of_week: 1, start_time: '13:00:00' }),
      period('c', { day_of_week: 1, start_time: '09:30' }),
    ])
    expect(sorted.map((slot) => slot.id)).toEqual(['c', 'b', 'a'])
  })
})
