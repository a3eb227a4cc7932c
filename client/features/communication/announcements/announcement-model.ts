// What the announcement screens compute: labels, the page's filter and counts, the saved values.
import type { TFunction } from 'i18next'
import type { DataRecord } from '../../../data/store/mirror-query'
import type { RowOf } from '../../../data/queries/define-query'
import type { announcementsWithClass } from '../queries'

export const CATEGORIES = ['general', 'event', 'urgent', 'academic', 'finance'] as const
export type AnnouncementCategory = (typeof CATEGORIES)[number]

export const AUDIENCES = ['school', 'class', 'role'] as const
export type AnnouncementAudience = (typeof AUDIENCES)[number]

export const TARGET_ROLES = ['parent', 'student', 'admin'] as const
export type TargetRole = (typeof TARGET_ROLES)[number]

export type Announcement = RowOf<typeof announcementsWithClass>

export interface AnnouncementForm {
  id?: string
  title: string
  body: string
  category: AnnouncementCategory
  scope: AnnouncementAudience
  class_id: string
  target_role: TargetRole
}

export const EMPTY_FORM: AnnouncementForm = {
  title: '',
  body: '',
  category: 'general',
  scope: 'school',
  class_id: '',
  target_role: 'parent',
}

export const AUDIENCE_LABEL_KEYS: Record<AnnouncementAudience, string> = {
  school: 'app.announcements.audience.school',
  class: 'app.announcements.audience.class',
  role: 'app.announcements.audience.group',
}

const WEEK_MS = 604_800_000

function isOneOf<T extends string>(list: readonly T[], value: unknown): value is T {
  return typeof value === 'string' && (list as readonly string[]).includes(value)
}

export function audienceLabel(
  announcement: Pick<Announcement, 'audience' | 'target_role'>,
  className: string | null | undefined,
  t: TFunction,
): string {
  if (announcement.audience === 'class') {
    return className ? t('app.announcements.audience.classNamed', { name: className }) : t(AUDIENCE_LABEL_KEYS.class)
  }
  if (announcement.audience === 'role') {
    return isOneOf(TARGET_ROLES, announcement.target_role)
      ? t(`app.announcements.targetRoles.${announcement.target_role}`)
      : t(AUDIENCE_LABEL_KEYS.role)
  }
  return t(AUDIENCE_LABEL_KEYS.school)
}

/** When the announcement was published: its own time, which an offline post carries from the moment it was written. */
export function publishedAt(announcement: Pick<Announcement, 'created_at' | 'published_at'>): string {
  return announcement.published_at || announcement.created_at
}

export function isThisWeek(createdAt: string, now: number): boolean {
  return now - new Date(createdAt).getTime() < WEEK_MS
}

export interface AnnouncementCounts {
  published: number
  thisWeek: number
  classSpecific: number
  urgent: number
}

export function announcementCounts(list: readonly Announcement[], now: number): AnnouncementCounts {
  return {
    published: list.length,
    thisWeek: list.filter((a) => isThisWeek(publishedAt(a), now)).length,
    classSpecific: list.filter((a) => a.audience === 'class').length,
    urgent: list.filter((a) => a.category === 'urgent').length,
  }
}

export interface AnnouncementFilter {
  search: string
  category: string
  audience: string
}

export function filterAnnouncements(list: readonly Announcement[], filter: AnnouncementFilter): Announcement[] {
  const needle = filter.search.toLowerCase()
  return list.filter(
    (a) =>
      (needle === '' || `${a.title} ${a.body}`.toLowerCase().includes(needle)) &&
      (filter.category === 'all' || a.category === filter.category) &&
      (filter.audience === 'all' || a.audience === filter.audience),
  )
}

/** Edit and delete belong to the author, or to anyone when nobody is recorded as the author. */
export function canManage(announcement: Pick<Announcement, 'created_by'>, profileId: string | undefined): boolean {
  return !announcement.created_by || announcement.created_by === profileId
}

export type SaveCheck = { kind: 'ignore' } | { kind: 'pickClass' } | { kind: 'save'; values: DataRecord }

/**
 * The row a save writes, or why nothing is written. `created_by` and the times go only into new
 * rows: a post written offline keeps the moment it was written, not the moment it was sent.
 */
export function announcementValues(
  form: AnnouncementForm,
  schoolId: string | null | undefined,
  profileId: string | null | undefined,
  now: Date = new Date(),
): SaveCheck {
  const title = form.title.trim()
  const body = form.body.trim()
  if (!schoolId || !title || !body) return { kind: 'ignore' }
  if (form.scope === 'class' && !form.class_id) return { kind: 'pickClass' }
  const values: DataRecord = {
    school_id: schoolId,
    title,
    body,
    category: form.category,
    audience: form.scope,
    class_id: form.scope === 'class' ? form.class_id : null,
    target_role: form.scope === 'role' ? form.target_role : null,
  }
  if (!form.id) {
    values.created_by = profileId ?? null
    // The backend stamps its own created_at when the row arrives; published_at is kept as sent.
    values.created_at = now.toISOString()
    values.published_at = now.toISOString()
  }
  return { kind: 'save', values }
}

export function formFromAnnouncement(a: Announcement): AnnouncementForm {
  return {
    id: a.id,
    title: a.title,
    body: a.body,
    category: isOneOf(CATEGORIES, a.category) ? a.category : 'general',
    scope: isOneOf(AUDIENCES, a.audience) ? a.audience : 'school',
    class_id: a.class_id ?? '',
    target_role: isOneOf(TARGET_ROLES, a.target_role) ? a.target_role : 'parent',
  }
}
