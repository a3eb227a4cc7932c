// What each role sees in the navigation and which paths it may open.
import {
  BookMarked,
  BookOpen,
  CalendarCheck,
  CalendarRange,
  ClipboardList,
  Combine,
  FileChartColumnIncreasing,
  GraduationCap,
  History,
  LayoutDashboard,
  Megaphone,
  MessageCircle,
  Receipt,
  Settings,
  Sparkles,
  TriangleAlert,
  Trophy,
  UserRound,
  Users,
  UsersRound,
  Wallet,
  type LucideIcon,
} from 'lucide-react'
import type { Role } from '../data/hooks/profile'

export interface NavItem {
  type: 'item'
  to: string
  key: string
  icon: LucideIcon
}

export interface NavGroup {
  type: 'group'
  id: string
  labelKey: string
  icon: LucideIcon
  items: NavItem[]
}

export type NavEntry = NavItem | NavGroup

const item = (to: string, key: string, icon: LucideIcon): NavItem => ({ type: 'item', to, key, icon })

const DASHBOARD = item('/dashboard', 'nav.dashboard', LayoutDashboard)
const CLASSES = item('/classes', 'nav.classes', BookOpen)
const MESSAGES = item('/messages', 'nav.messages', MessageCircle)
const HONOUR_ROLL = item('/honour-roll', 'nav.honourRoll', Trophy)
const LIBRARY = item('/library', 'nav.library', BookMarked)

export const ADMIN_NAV: readonly NavEntry[] = [
  DASHBOARD,
  {
    type: 'group',
    id: 'people',
    labelKey: 'nav.groupPeople',
    icon: Users,
    items: [
      item('/students', 'nav.students', Users),
      item('/duplicate-students', 'nav.duplicateStudents', Combine),
      item('/teachers', 'nav.teachers', UserRound),
    ],
  },
  {
    type: 'group',
    id: 'academics',
    labelKey: 'nav.groupAcademics',
    icon: GraduationCap,
    items: [
      CLASSES,
      item('/subjects', 'nav.subjects', GraduationCap),
      item('/timetable', 'nav.timetable', CalendarRange),
      item('/attendance', 'nav.attendance', CalendarCheck),
      item('/gradebook', 'nav.gradebook', ClipboardList),
      item('/reports', 'nav.reports', FileChartColumnIncreasing),
    ],
  },
  {
    type: 'group',
    id: 'finance',
    labelKey: 'nav.groupFinance',
    icon: Wallet,
    items: [item('/fees', 'nav.fees', Receipt), item('/finance', 'nav.finance', Wallet)],
  },
  {
    type: 'group',
    id: 'engagement',
    labelKey: 'nav.groupEngagement',
    icon: Megaphone,
    items: [
      item('/announcements', 'nav.announcements', Megaphone),
      item('/communication', 'nav.communication', UsersRound),
      MESSAGES,
      HONOUR_ROLL,
      LIBRARY,
    ],
  },
  item('/audit-log', 'nav.auditLog', History),
  item('/settings', 'nav.settings', Settings),
]

export const TEACHER_NAV: readonly NavEntry[] = [DASHBOARD, CLASSES, MESSAGES, HONOUR_ROLL, LIBRARY]

export const FAMILY_NAV: readonly NavEntry[] = [DASHBOARD, MESSAGES, HONOUR_ROLL, LIBRARY]

export const LEADS_ITEM = item('/leads', 'nav.leads', Sparkles)
export const SYNC_CONFLICTS_ITEM = item('/sync-conflicts', 'nav.syncConflicts', TriangleAlert)

export const FAMILY_PATHS: readonly RegExp[] = [
  /^\/dashboard\/?$/,
  /^\/report-cards\//,
  /^\/receipts\//,
  /^\/messages\/?$/,
  /^\/honour-roll\/?$/,
  /^\/library\/?$/,
]

export const TEACHER_PATHS: readonly RegExp[] = [
  /^\/dashboard\/?$/,
  /^\/classes(\/|$)/,
  /^\/messages\/?$/,
  /^\/honour-roll\/?$/,
  /^\/library\/?$/,
]

export function navigationFor(role: Role | null, options: { platformStaff: boolean; desktop: boolean }): NavEntry[] {
  if (!role) return []
  const base = role === 'admin' ? ADMIN_NAV : role === 'teacher' ? TEACHER_NAV : FAMILY_NAV
  const nav = [...base]
  if (options.platformStaff) nav.push(LEADS_ITEM)
  if (options.desktop) nav.push(SYNC_CONFLICTS_ITEM)
  return nav
}

/** Every role reviews its own offline conflicts: the log is kept per account (a browser is sent on by the page). */
const SYNC_CONFLICTS_PATH = /^\/sync-conflicts\/?$/
const LEADS_PATH = /^\/leads\/?$/

/**
 * Administrators may open every path; the other roles only their own (no role is handled by the
 * guard). Whatever the navigation offers a role is allowed, so no entry leads back to the dashboard.
 */
export function isPathAllowed(
  role: Role,
  pathname: string,
  access: { platformStaff: boolean } = { platformStaff: false },
): boolean {
  if (role === 'admin') return true
  if (SYNC_CONFLICTS_PATH.test(pathname)) return true
  if (access.platformStaff && LEADS_PATH.test(pathname)) return true
  const patterns = role === 'teacher' ? TEACHER_PATHS : FAMILY_PATHS
  return patterns.some((pattern) => pattern.test(pathname))
}

/** The first group with an item whose path is a plain prefix of the current path. */
export function groupForPath(nav: readonly NavEntry[], pathname: string): string | null {
  for (const entry of nav) {
    if (entry.type === 'group' && entry.items.some((child) => pathname.startsWith(child.to))) return entry.id
  }
  return null
}
