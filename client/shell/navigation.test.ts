import { describe, expect, it } from 'vitest'
import type { Role } from '../data/hooks/profile'
import { ADMIN_NAV, groupForPath, isPathAllowed, navigationFor } from './navigation'

describe('allowed paths per role', () => {
  it.each<[Role, string, boolean]>([
    ['teacher', '/classes', true],
    ['teacher', '/classes/3f2a', true],
    ['teacher', '/classesx', false],
    ['teacher', '/students', false],
    ['teacher', '/dashboard/', true],
    ['teacher', '/report-cards/abc', false],
    ['parent', '/report-cards/abc', true],
    ['parent', '/report-cards', false],
    ['student', '/receipts/p1', true],
    ['student', '/receipts', false],
    ['parent', '/classes', false],
    ['parent', '/dashboard/', true],
    ['student', '/messages/', true],
    ['parent', '/sync-conflicts', true],
    ['teacher', '/leads', false],
    ['admin', '/settings', true],
    ['admin', '/anything/at/all', true],
  ])('%s on %s: %s', (role, path, allowed) => {
    expect(isPathAllowed(role, path)).toBe(allowed)
  })
})

describe('navigation by role', () => {
  const paths = (role: Role | null, platformStaff = false, desktop = false) =>
    navigationFor(role, { platformStaff, desktop }).map((entry) => (entry.type === 'item' ? entry.to : entry.id))

  it('gives each role its list, staff the leads and the shell the conflicts, in that order', () => {
    expect(paths('teacher')).toEqual(['/dashboard', '/classes', '/messages', '/honour-roll', '/library'])
    expect(paths('parent', false, true)).toEqual([
      '/dashboard',
      '/messages',
      '/honour-roll',
      '/library',
      '/sync-conflicts',
    ])
    expect(paths('admin', true, true).slice(-4)).toEqual(['/audit-log', '/settings', '/leads', '/sync-conflicts'])
    expect(paths(null, true, true)).toEqual([])
  })

  it('offers every role only entries its guard lets it open', () => {
    const roles: Role[] = ['admin', 'teacher', 'parent', 'student']
    for (const role of roles)
      for (const platformStaff of [false, true])
        for (const desktop of [false, true]) {
          const targets = navigationFor(role, { platformStaff, desktop }).flatMap((entry) =>
            entry.type === 'item' ? [entry.to] : entry.items.map((child) => child.to),
          )
          for (const to of targets) expect(isPathAllowed(role, to, { platformStaff }), `${role} ${to}`).toBe(true)
        }
  })

  it('opens the group whose item prefixes the path', () => {
    expect(groupForPath(ADMIN_NAV, '/duplicate-students')).toBe('people')
    expect(groupForPath(ADMIN_NAV, '/students/abc')).toBe('people')
    expect(groupForPath(ADMIN_NAV, '/fees')).toBe('finance')
    expect(groupForPath(ADMIN_NAV, '/dashboard')).toBeNull()
  })
})
