import { describe, expect, it } from 'vitest'
import type { ReadStatus } from '../../ui/query-state'
import { buildClassInsights } from './class-insights'
import { buildSubjectCoverage, teacherSummary } from './subject-coverage'
import { NEW_SUBJECT, subjectDraftOf, subjectValues } from './subject-draft'
import { classFigures } from './use-classes-page'
import { subjectFigures, subjectReads } from './use-subjects-page'

describe('the classes page figures', () => {
  const insights = buildClassInsights(
    [
      { class_id: 'a', count: 12 },
      { class_id: 'b', count: 3 },
      // A class the user cannot see: its learners are not theirs to count.
      { class_id: 'hidden', count: 40 },
    ],
    [],
    [],
  )

  it('count the visible classes, their learners, those on the timetable and those without a teacher', () => {
    const visible = [
      { id: 'a', day_of_week: 0, teacher_id: 't1' },
      { id: 'b', day_of_week: null, teacher_id: null },
      { id: 'c', day_of_week: null, teacher_id: '' },
    ]
    // Sunday is day 0 and is on the timetable; a missing day and an empty teacher are not.
    expect(classFigures(visible, insights)).toEqual({ classes: 3, learners: 15, onTimetable: 1, withoutTeacher: 2 })
    expect(classFigures([], insights)).toEqual({ classes: 0, learners: 0, onTimetable: 0, withoutTeacher: 0 })
  })
})

describe('the subjects page', () => {
  const coverage = buildSubjectCoverage(
    [
      { subject_id: 'maths', class_id: 'a', teachers: { full_name: 'Ada' } },
      { subject_id: 'maths', class_id: 'b', teachers: { full_name: 'Ben' } },
      { subject_id: 'art', class_id: 'a', teachers: { full_name: 'Ada' } },
    ],
    [
      { class_id: 'a', count: 10 },
      { class_id: 'b', count: 5 },
    ],
  )

  it('figures count placements, distinct teachers and the subjects in no class', () => {
    const subjects = [{ id: 'maths' }, { id: 'art' }, { id: 'music' }]
    expect(subjectFigures(subjects, coverage)).toEqual({
      subjects: 3,
      withClasses: 2,
      notAssigned: 1,
      learners: 25,
      teachersInvolved: 2,
    })
  })

  const read = (state: ReadStatus['state']): ReadStatus => ({
    state,
    error: state === 'failed' ? new Error('no') : null,
    retry: () => {},
  })

  // The list without a coverage filter shows as soon as the subjects are in; a coverage filter waits for the
  // placements, or every subject would look unassigned.
  it.each([
    ['all', 'ready', 'loading', 'ready', 'loading', false],
    ['all', 'ready', 'failed', 'ready', 'failed', true],
    ['assigned', 'ready', 'loading', 'loading', 'loading', false],
    ['unassigned', 'ready', 'failed', 'failed', 'failed', false],
    ['all', 'failed', 'failed', 'failed', 'failed', false],
    ['no-teacher', 'loading', 'ready', 'loading', 'loading', false],
  ] as const)(
    'filter %s, subjects %s, coverage %s: list %s, figures %s, coverage notice %s',
    (filter, subjects, coverage, list, figures, notice) => {
      const reads = subjectReads(filter, read(subjects), read(coverage))
      expect([reads.list.state, reads.figures.state, reads.coverageFailed]).toEqual([list, figures, notice])
      expect(reads.subjects.state).toBe(subjects)
    },
  )

  it.each([
    [[], '—'],
    [['Ada'], 'Ada'],
    [['Ada', 'Ben'], 'Ada, Ben'],
    [['Ada', 'Ben', 'Cy', 'Dee'], 'Ada, Ben +2'],
  ])('teachers %o read %s', (names, expected) => {
    expect(teacherSummary(names)).toBe(expected)
  })
})

describe('the subject form', () => {
  it('fills from a subject, with blanks for missing fields and coefficient 1 when none is set', () => {
    expect(subjectDraftOf({ id: 's7', name: 'Art', code: null, coefficient: null })).toEqual({
      id: 's7',
      name: 'Art',
      code: '',
      coefficient: '1',
    })
    expect(subjectDraftOf({ id: 's', name: 'Maths', code: 'MA', coefficient: 2.5 }).coefficient).toBe('2.5')
  })

  it('saves trimmed text, no code as null and a usable coefficient', () => {
    expect(subjectValues({ name: '  Latin ', code: '  ', coefficient: '0' }, 'school-1')).toEqual({
      school_id: 'school-1',
      name: 'Latin',
      code: null,
      coefficient: 1,
    })
    expect(subjectValues({ id: 's', name: 'Latin', code: ' LA ', coefficient: '3' }, 'school-1')).toMatchObject({
      code: 'LA',
      coefficient: 3,
    })
  })

  it.each([
    ['a blank name', { ...NEW_SUBJECT, name: '   ' }, 'school-1'],
    ['no school', { ...NEW_SUBJECT, name: 'Latin' }, null],
    ['a school not yet known', { ...NEW_SUBJECT, name: 'Latin' }, undefined],
  ])('is not saved with %s', (_, draft, school) => {
    expect(subjectValues(draft, school)).toBeNull()
  })
})
