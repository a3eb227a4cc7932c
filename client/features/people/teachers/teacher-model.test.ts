import { describe, expect, it } from 'vitest'
import {
  buildTeacherInsights,
  filterTeachers,
  initials,
  teacherFigures,
  teachersCsv,
  thisTermsPeriods,
} from './teacher-model'
import type { Teacher } from './teacher-model'

const teacher = (id: string, fields: Partial<Teacher> = {}): Teacher => ({
  id,
  full_name: id,
  email: null,
  phone: null,
  subject: null,
  profile_id: null,
  ...fields,
})

describe('buildTeacherInsights', () => {
  const classes = [
    { id: 'c1', teacher_id: 'ada', day_of_week: 0 },
    { id: 'c2', teacher_id: 'ada', day_of_week: null },
    { id: 'c3', teacher_id: null, day_of_week: 2 },
  ]
  const enrolments = [
    { class_id: 'c1', count: 1 },
    { class_id: 'c2', count: 1 },
    { class_id: 'c3', count: 4 },
  ]
  const attendance = [
    { class_id: 'c1', status: 'present', count: 1 },
    { class_id: 'c1', status: 'late', count: 1 },
    { class_id: 'c2', status: 'absent', count: 1 },
    { class_id: 'c3', status: 'present', count: 5 },
  ]
  const map = buildTeacherInsights(classes, enrolments, attendance)

  it('counts homeroom classes and a learner in two classes twice; no periods, nothing scheduled', () => {
    expect(map.get('ada')).toEqual({
      classes: 2,
      scheduled: 0,
      students: 2,
      records: 3,
      present: 2,
      attendanceRate: 67,
    })
  })

  it('counts the periods a teacher teaches and the classes of those periods and of their class subjects', () => {
    // Periods as counted per teacher and class; the same pair may come in more than one group (two terms).
    const periods = [
      { class_id: 'c3', teacher_id: 'cy', count: 1 },
      { class_id: 'c3', teacher_id: 'cy', count: 1 },
      { class_id: 'c1', teacher_id: 'cy', count: 1 },
      { class_id: 'c1', teacher_id: 'ada', count: 1 },
      { class_id: 'c2', teacher_id: null, count: 9 },
    ]
    const links = [
      { class_id: 'c2', teacher_id: 'cy' },
      { class_id: 'c3', teacher_id: null },
    ]
    const taught = buildTeacherInsights(classes, enrolments, attendance, periods, links)
    expect(taught.get('cy')).toMatchObject({ classes: 3, scheduled: 3, students: 6, records: 8, present: 7 })
    // A period in a homeroom class adds a period, not a class.
    expect(taught.get('ada')).toMatchObject({ classes: 2, scheduled: 1 })
  })

  it('adds up the counted periods of each teacher and learns their classes from groups of several', () => {
    const taught = buildTeacherInsights(
      [],
      enrolments,
      [],
      [
        { class_id: 'c1', teacher_id: 'di', count: 4 },
        { class_id: 'c3', teacher_id: 'di', count: 3 },
      ],
    )
    expect(taught.get('di')).toMatchObject({ classes: 2, scheduled: 7, students: 5 })
  })

  it('leaves out classes without a homeroom teacher and gives no rate without records', () => {
    expect([...map.keys()]).toEqual(['ada'])
    expect(buildTeacherInsights([{ id: 'c9', teacher_id: 'bo' }], [], []).get('bo')?.attendanceRate).toBeNull()
  })
})

describe('thisTermsPeriods', () => {
  const periods = [
    { term_id: 't1', count: 2 },
    { term_id: 't2', count: 3 },
    { term_id: null, count: 5 },
  ]
  it.each([
    ['keeps the current term and periods filed under no term', 't1', [2, 5]],
    ['keeps every period when no term is current', null, [2, 3, 5]],
    ['keeps only unfiled periods when no period is in the current term', 't9', [5]],
  ])('%s', (_, termId, counts) => {
    expect(thisTermsPeriods(periods, termId).map((period) => period.count)).toEqual(counts)
  })
})

describe('filterTeachers', () => {
  const list = [
    teacher('Ada Obi', { subject: 'Maths', email: 'ada@school.test', profile_id: 'p1' }),
    teacher('Bo Tan', { subject: 'History', phone: '677 12 34' }),
    teacher('Cy Lee'),
  ]
  it.each([
    { name: 'search over name, subject, e-mail and phone, any case', filters: { search: 'HIST' }, ids: ['Bo Tan'] },
    { name: 'phone digits', filters: { search: '12 34' }, ids: ['Bo Tan'] },
    { name: 'subject equality', filters: { subject: 'Maths' }, ids: ['Ada Obi'] },
    { name: 'active accounts', filters: { account: 'active' as const }, ids: ['Ada Obi'] },
    {
      name: 'invite pending is exactly those without a login',
      filters: { account: 'pending' as const },
      ids: ['Bo Tan', 'Cy Lee'],
    },
  ])('$name', ({ filters, ids }) => {
    const result = filterTeachers(list, { search: '', subject: 'all', account: 'all', ...filters })
    expect(result.map((row) => row.id)).toEqual(ids)
  })
})

describe('directory figures and export', () => {
  it('counts portal accounts as a fraction, 0/0 without staff', () => {
    expect(teacherFigures([], new Map()).accounts).toBe('0/0')
    const insights = buildTeacherInsights([{ id: 'c1', teacher_id: 'a' }], [], [])
    expect(teacherFigures([teacher('a', { profile_id: 'p' }), teacher('b')], insights)).toEqual({
      staff: 2,
      classes: 1,
      accounts: '1/2',
      unassigned: 1,
    })
  })

  it('writes one English line per teacher, an empty rate without records', () => {
    const insights = buildTeacherInsights([{ id: 'c1', teacher_id: 'a' }], [{ class_id: 'c1', count: 1 }], [])
    const text = teachersCsv([teacher('a', { full_name: 'Ada, Obi' }), teacher('b', { profile_id: 'p' })], insights)
    expect(text).toBe(
      'Name,Subject,Email,Phone,Classes,Learners,Attendance %,Account\n"Ada, Obi",,,,1,1,,Invite pending\nb,,,,0,0,,Active',
    )
  })

  it.each([
    ['  mary   ann smith ', 'MA'],
    ['', '?'],
    ['   ', '?'],
    ['élodie', 'É'],
  ])('initials of %j are %j', (name, expected) => {
    expect(initials(name)).toBe(expected)
  })
})
