import { describe, expect, it } from 'vitest'
import { buildClassInsights, classesCsv, filterClasses, scheduleLabel, visibleClasses } from './class-insights'
import { buildSubjectCoverage, filterSubjects, normaliseCoefficient, subjectsCsv } from './subject-coverage'

describe('class figures', () => {
  const classSubjects = [
    { class_id: 'a', subjects: { name: 'Maths' } },
    { class_id: 'a', subjects: { name: 'Maths' } },
    { class_id: 'a', subjects: null },
  ]
  // Grouped counts, as the backend or the mirror return them.
  const attendance = [
    ...['present', 'late', 'absent', 'excused'].map((status) => ({ class_id: 'a', status, count: 1 })),
    { class_id: 'b', status: 'present', count: 1 },
    { class_id: 'b', status: 'absent', count: 2 },
  ]
  const insights = buildClassInsights([{ class_id: 'a', count: 3 }], attendance, classSubjects)

  it('count enrolments, keep repeated subjects and round the rate halves up', () => {
    expect(insights.get('a')).toEqual({
      students: 3,
      subjects: ['Maths', 'Maths'],
      records: 4,
      present: 2,
      attendanceRate: 50,
    })
    expect(insights.get('b')?.attendanceRate).toBe(33)
    expect(insights.get('c')).toBeUndefined()
    expect(buildClassInsights([], [], []).size).toBe(0)
  })

  it.each([
    [{ day_of_week: 1, start_time: '08:00:00', end_time: '09:30' }, 'Monday · 8:00 AM – 9:30 AM'],
    [{ day_of_week: 0, start_time: null, end_time: null }, 'Sunday'],
    [{ day_of_week: 5, start_time: null, end_time: '14:00' }, 'Friday · 2:00 PM'],
    [{ day_of_week: null, start_time: '08:00', end_time: null }, null],
  ])('scheduleLabel(%o) is %s', (klass, expected) => {
    expect(scheduleLabel(klass)).toBe(expected)
  })

  const classes = [
    {
      id: 'a',
      name: 'Form 1, Science',
      room: 'Lab',
      teacher_id: 't1',
      teachers: { full_name: 'Ada' },
      day_of_week: 1,
      start_time: null,
      end_time: null,
    },
    {
      id: 'b',
      name: 'Form 2',
      room: null,
      teacher_id: null,
      teachers: null,
      day_of_week: null,
      start_time: null,
      end_time: null,
    },
    {
      id: 'c',
      name: 'Form 3',
      room: '=HYPERLINK("x")',
      teacher_id: 't2',
      teachers: { full_name: 'Ben' },
      day_of_week: 0,
      start_time: null,
      end_time: null,
    },
  ]

  it('filter by day, "no fixed day", teacher, "unassigned" and search over subjects and teacher', () => {
    const ids = (filters: Partial<{ search: string; day: string; teacher: string }>) =>
      filterClasses(classes, insights, { search: '', day: 'all', teacher: 'all', ...filters }).map((c) => c.id)
    expect(ids({ day: 'none' })).toEqual(['b'])
    expect(ids({ day: '0' })).toEqual(['c'])
    expect(ids({ teacher: 'unassigned' })).toEqual(['b'])
    expect(ids({ teacher: 't2' })).toEqual(['c'])
    expect(ids({ search: 'MATHS' })).toEqual(['a'])
    expect(ids({ search: 'ben' })).toEqual(['c'])
  })

  it('show teachers only their own classes', () => {
    expect(visibleClasses('teacher', classes, new Set(['a', 'c'])).map((c) => c.id)).toEqual(['a', 'c'])
    expect(visibleClasses('admin', classes, new Set()).map((c) => c.id)).toEqual(['a', 'b', 'c'])
  })

  it('write the classes CSV with quoting and formula-safe text', () => {
    expect(classesCsv(classes, insights).split('\n')).toEqual([
      'Class,Homeroom teacher,Room,Schedule,Students,Subjects,Attendance %',
      '"Form 1, Science",Ada,Lab,Monday,3,Maths | Maths,50',
      'Form 2,,,,0,,33',
      `Form 3,Ben,"'=HYPERLINK(""x"")",Sunday,0,,`,
    ])
  })
})

describe('subject figures', () => {
  it.each([
    [0, 1],
    ['', 1],
    ['abc', 1],
    [-2, 1],
    [null, 1],
    [2.5, 2.5],
    ['3', 3],
  ])('coefficient %o is saved as %o', (input, expected) => {
    expect(normaliseCoefficient(input)).toBe(expected)
  })

  const classSubjects = [
    { subject_id: 'maths', class_id: 'a', classes: { name: 'Form 1' }, teachers: { full_name: 'Ada' } },
    { subject_id: 'maths', class_id: 'b', classes: { name: 'Form 2' }, teachers: { full_name: 'Ada' } },
    { subject_id: 'art', class_id: 'a', classes: { name: 'Form 1' }, teachers: null },
    { subject_id: 'art', class_id: 'b', classes: { name: 'Form 2' }, teachers: null },
    { subject_id: '', class_id: 'a' },
  ]
  // One student is in both classes and counts twice.
  const coverage = buildSubjectCoverage(classSubjects, [
    { class_id: 'a', count: 30 },
    { class_id: 'b', count: 25 },
  ])
  const subjects = [
    { id: 'maths', name: 'Mathematics', code: 'MA,TH', coefficient: 4 },
    { id: 'art', name: 'Art', code: null, coefficient: 1 },
    { id: 'music', name: 'Music', code: 'MUS', coefficient: 2 },
  ]

  it('sum learner placements and list distinct teachers', () => {
    expect(coverage.get('maths')).toEqual({
      classes: 2,
      classNames: ['Form 1', 'Form 2'],
      teachers: ['Ada'],
      students: 55,
    })
    expect(coverage.get('music')).toBeUndefined()
  })

  it.each([
    ['all', ['maths', 'art', 'music']],
    ['assigned', ['maths', 'art']],
    ['unassigned', ['music']],
    ['no-teacher', ['art', 'music']],
  ] as const)('coverage filter %s', (filter, expected) => {
    expect(filterSubjects(subjects, coverage, '', filter).map((s) => s.id)).toEqual(expected)
  })

  it('search names, codes, teachers and classes', () => {
    expect(filterSubjects(subjects, coverage, 'ada', 'all').map((s) => s.id)).toEqual(['maths'])
    expect(filterSubjects(subjects, coverage, 'form 2', 'all').map((s) => s.id)).toEqual(['maths', 'art'])
  })

  it('write the subjects CSV, quoting a code with a comma and leaving an empty code empty', () => {
    expect(subjectsCsv(subjects, coverage).split('\n')).toEqual([
      'Subject,Code,Coefficient,Classes,Teachers,Learners reached',
      'Mathematics,"MA,TH",4,2,Ada,55',
      'Art,,1,2,,55',
      'Music,MUS,2,0,,0',
    ])
  })
})
