import { describe, expect, it } from 'vitest'
import {
  canDeleteResource,
  canManageLibrary,
  fileTypeOf,
  libraryObjectPath,
  resourceFormError,
  resourceLabel,
} from './library-model'

describe('library files and records', () => {
  it('stores a file under the school, the time and its safe name', () => {
    expect(libraryObjectPath('school-1', 'Week 3 notes (final).pdf', 1700000000000)).toBe(
      'school-1/1700000000000-Week_3_notes__final_.pdf',
    )
    expect(libraryObjectPath('s', 'Élève ünï.txt', 1)).toBe('s/1-_l_ve__n_.txt')
  })

  it('takes the type after the last dot, or the whole name without one', () => {
    expect(fileTypeOf('notes.pdf')).toBe('pdf')
    expect(fileTypeOf('archive.tar.gz')).toBe('gz')
    expect(fileTypeOf('README')).toBe('README')
  })

  it('needs a title that is not blank and a file', () => {
    expect(resourceFormError({ title: '   ' }, {})).toBe(true)
    expect(resourceFormError({ title: ' Notes ' }, null)).toBe(true)
    expect(resourceFormError({ title: ' Notes ' }, {})).toBe(false)
  })

  it('labels by subject and grade, and lets only staff manage', () => {
    expect(resourceLabel({ subject: 'Maths', grade_level: 'Grade 6' })).toBe('Maths · Grade 6')
    expect(resourceLabel({ subject: null, grade_level: 'Grade 6' })).toBe('Grade 6')
    expect(resourceLabel({ subject: null, grade_level: null })).toBeNull()
    expect(['admin', 'teacher', 'parent', 'student', null].map(canManageLibrary)).toEqual([
      true,
      true,
      false,
      false,
      false,
    ])
  })

  it.each([
    ['admin', 'a1', 'someone', true],
    ['teacher', 't1', 't1', true],
    ['teacher', 't1', 't2', false],
    ['teacher', 't1', null, false],
    ['teacher', null, null, false],
    ['parent', 'p1', 'p1', false],
  ] as const)('a %s (%s) deletes a resource uploaded by %s: %s', (role, me, uploader, allowed) => {
    expect(canDeleteResource(role, me, { uploaded_by: uploader })).toBe(allowed)
  })
})
