import { describe, expect, it } from 'vitest'
import {
  SCHOOL_OFFICE_CONTACT,
  adminContacts,
  countBySender,
  officeParentIds,
  parentContacts,
  teacherContacts,
} from './contacts'
import type { GuardianLink, ParentLink } from './contacts'

type Teacher = NonNullable<NonNullable<ParentLink['students']>['enrollments'][number]['classes']>['teachers']

const klass = (name: string, teacher: Teacher) => ({
  classes: { name, teacher_id: 't', teachers: teacher },
})

describe('contact lists by role', () => {
  it('gives a parent each homeroom teacher once, with the first class met, and the office last', () => {
    const mensah = { profile_id: 'p-mensah', full_name: 'Mr Mensah', subject: 'Maths' }
    const links = [
      { students: { enrollments: [klass('Form 1', mensah)] } },
      {
        students: {
          enrollments: [
            klass('Form 2', mensah),
            klass('Form 3', { profile_id: 'p-owusu', full_name: 'Ms Owusu', subject: null }),
          ],
        },
      },
      {
        students: {
          enrollments: [
            klass('Form 4', { profile_id: null, full_name: 'No login', subject: null }),
            klass('Form 5', null),
          ],
        },
      },
      { students: null },
    ]
    expect(parentContacts(links)).toEqual([
      { profileId: 'p-mensah', name: 'Mr Mensah', subtitle: 'Maths · Form 1' },
      { profileId: 'p-owusu', name: 'Ms Owusu', subtitle: 'Form 3' },
      SCHOOL_OFFICE_CONTACT,
    ])
    expect(parentContacts([])).toEqual([SCHOOL_OFFICE_CONTACT])
  })

  it("gives a teacher the parents of their classes' children, named after the first child met", () => {
    const student = (first: string, links: GuardianLink[]) => ({
      students: { first_name: first, last_name: 'Diallo', guardian_links: links },
    })
    const classes = [
      {
        name: 'Form 1',
        enrollments: [student('Awa', [{ parent_profile_id: 'mum', profiles: { full_name: 'Fatou Diallo' } }])],
      },
      {
        name: 'Form 2',
        enrollments: [
          student('Moussa', [
            { parent_profile_id: 'mum', profiles: { full_name: 'Fatou Diallo' } },
            { parent_profile_id: 'dad', profiles: null },
          ]),
        ],
      },
    ]
    expect(teacherContacts(classes)).toEqual([
      { profileId: 'mum', name: 'Fatou Diallo', subtitle: 'Parent of Awa Diallo' },
    ])
    expect(teacherContacts([])).toEqual([])
  })

  it("gives an administrator the parents of the office's threads", () => {
    const rows = [
      { sender_id: 'parent-a', recipient_id: null },
      { sender_id: 'admin', recipient_id: 'parent-a' },
      { sender_id: 'admin', recipient_id: 'parent-b' },
    ]
    expect(officeParentIds(rows)).toEqual(['parent-a', 'parent-b'])
    expect(
      adminContacts([
        { id: 'parent-a', full_name: 'Ada' },
        { id: 'parent-b', full_name: null },
      ]),
    ).toEqual([
      { profileId: 'parent-a', name: 'Ada', subtitle: 'Parent' },
      { profileId: 'parent-b', name: 'Parent', subtitle: 'Parent' },
    ])
  })
})

describe('unread counts', () => {
  it('counts per sender among the given contacts only, leaving out contacts with none', () => {
    const rows = [{ sender_id: 'a' }, { sender_id: 'a' }, { sender_id: 'b' }, { sender_id: 'stranger' }]
    expect(countBySender(rows, ['a', 'b', 'c'])).toEqual({ a: 2, b: 1 })
  })
})
