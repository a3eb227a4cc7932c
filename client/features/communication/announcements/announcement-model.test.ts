import type { TFunction } from 'i18next'
import { describe, expect, it } from 'vitest'
import type { Announcement } from './announcement-model'
import {
  EMPTY_FORM,
  announcementCounts,
  announcementValues,
  audienceLabel,
  canManage,
  filterAnnouncements,
  formFromAnnouncement,
} from './announcement-model'

const t = ((key: string, options?: { name?: string }) =>
  options?.name ? `${key}:${options.name}` : key) as unknown as TFunction

const NOW = Date.parse('2026-12-17T12:00:00Z')
const ago = (ms: number) => new Date(NOW - ms).toISOString()

function announcement(values: Partial<Announcement>): Announcement {
  return {
    id: 'a',
    school_id: 's',
    title: 'Title',
    body: 'Body',
    category: 'general',
    audience: 'school',
    class_id: null,
    target_role: null,
    created_by: null,
    published_at: null,
    created_at: ago(0),
    updated_at: ago(0),
    classes: null,
    ...values,
  }
}

describe('announcement labels and counts', () => {
  it('labels each audience, falling back when the class or group is unknown', () => {
    expect(audienceLabel(announcement({ audience: 'class' }), 'Form 1', t)).toBe(
      'app.announcements.audience.classNamed:Form 1',
    )
    expect(audienceLabel(announcement({ audience: 'class' }), null, t)).toBe('app.announcements.audience.class')
    expect(audienceLabel(announcement({ audience: 'role', target_role: 'admin' }), null, t)).toBe(
      'app.announcements.targetRoles.admin',
    )
    expect(audienceLabel(announcement({ audience: 'role', target_role: 'teacher' }), null, t)).toBe(
      'app.announcements.audience.group',
    )
    expect(audienceLabel(announcement({ audience: 'school' }), null, t)).toBe('app.announcements.audience.school')
  })

  it('counts this week strictly under seven days, over every announcement', () => {
    const week = 604_800_000
    const list = [
      announcement({ created_at: ago(week - 3_600_000), audience: 'class', category: 'urgent' }),
      announcement({ created_at: ago(week) }),
      // Written offline eight days ago and sent today: it counts by when it was written.
      announcement({ created_at: ago(0), published_at: ago(week + 86_400_000) }),
    ]
    expect(announcementCounts(list, NOW)).toEqual({ published: 3, thisWeek: 1, classSpecific: 1, urgent: 1 })
  })

  it('filters by untrimmed search over title and body, category and audience', () => {
    const list = [
      announcement({ id: '1', title: 'Sports day', body: 'Bring shoes', category: 'event' }),
      announcement({ id: '2', title: 'Fees', body: 'Pay at the bursary', category: 'finance', audience: 'role' }),
    ]
    const ids = (search: string, category = 'all', audience = 'all') =>
      filterAnnouncements(list, { search, category, audience }).map((a) => a.id)
    expect(ids('')).toEqual(['1', '2'])
    expect(ids('DAY BRING')).toEqual(['1'])
    expect(ids(' fees')).toEqual([])
    expect(ids('', 'finance')).toEqual(['2'])
    expect(ids('', 'all', 'school')).toEqual(['1'])
  })

  it('offers edit and delete to the author, or to anyone when there is none', () => {
    expect(canManage({ created_by: null }, 'me')).toBe(true)
    expect(canManage({ created_by: 'me' }, 'me')).toBe(true)
    expect(canManage({ created_by: 'someone' }, 'me')).toBe(false)
  })
})

describe('saving an announcement', () => {
  const form = { ...EMPTY_FORM, title: '  Trip ', body: ' Bring lunch\n' }

  it('keeps the class only for a class audience and the group only for a group audience', () => {
    const save = (patch: object) =>
      announcementValues({ ...form, class_id: 'c1', target_role: 'student', ...patch }, 's', 'me', new Date(NOW))
    expect(save({ scope: 'school' })).toEqual({
      kind: 'save',
      values: {
        school_id: 's',
        title: 'Trip',
        body: 'Bring lunch',
        category: 'general',
        audience: 'school',
        class_id: null,
        target_role: null,
        created_by: 'me',
        created_at: '2026-12-17T12:00:00.000Z',
        published_at: '2026-12-17T12:00:00.000Z',
      },
    })
    expect(save({ scope: 'class' })).toMatchObject({ values: { class_id: 'c1', target_role: null } })
    expect(save({ scope: 'role' })).toMatchObject({ values: { class_id: null, target_role: 'student' } })
  })

  it('asks for a class, ignores blanks, and leaves the author alone when editing', () => {
    expect(announcementValues({ ...form, scope: 'class' }, 's', 'me')).toEqual({ kind: 'pickClass' })
    expect(announcementValues({ ...form, title: '  ' }, 's', 'me')).toEqual({ kind: 'ignore' })
    expect(announcementValues(form, null, 'me')).toEqual({ kind: 'ignore' })
    const edited = announcementValues({ ...form, id: 'a1' }, 's', 'me')
    // An edit keeps the author and the times of the original post.
    expect(edited.kind === 'save' && Object.keys(edited.values)).toEqual([
      'school_id',
      'title',
      'body',
      'category',
      'audience',
      'class_id',
      'target_role',
    ])
  })

  it('loads an announcement into the form with defaults for missing values', () => {
    expect(
      formFromAnnouncement(announcement({ id: 'x', audience: 'class', class_id: null, target_role: null })),
    ).toMatchObject({
      id: 'x',
      scope: 'class',
      class_id: '',
      target_role: 'parent',
    })
  })
})
