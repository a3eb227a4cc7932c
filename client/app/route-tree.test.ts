import { describe, expect, it } from 'vitest'
import type { AnyRoute } from '@tanstack/react-router'
import { getRouter } from './router'
import { metaEntries, PUBLIC_ROUTE_META, SIGNED_IN_ROUTE_META } from '../core/routing/route-meta'

// Building the router assigns every route its id and parent.
const byId = new Map(Object.entries(getRouter().routesById as unknown as Record<string, AnyRoute>))
const routes = [...byId.values()]

async function headOf(id: string) {
  const head = byId.get(id)?.options.head as (() => Promise<{ meta: unknown[] }> | { meta: unknown[] }) | undefined
  return head ? (await head()).meta : undefined
}

describe('route tree', () => {
  it('holds 19 public paths and 28 signed-in paths under one pathless layout', () => {
    const ids = routes.map((route) => route.id as string).filter((id) => id !== '__root__')
    expect(ids).toHaveLength(48)
    expect(Object.keys(PUBLIC_ROUTE_META)).toHaveLength(19)
    expect(Object.keys(SIGNED_IN_ROUTE_META)).toHaveLength(28)
    const layout = byId.get('/_authenticated')!
    expect(layout.options.head).toBeUndefined()
    expect(layout.options.validateSearch).toBeUndefined()
    for (const path of Object.keys(SIGNED_IN_ROUTE_META)) {
      expect(byId.get(`/_authenticated${path}`)?.parentRoute, path).toBe(layout)
    }
  })

  it('declares each route’s own head entries', async () => {
    for (const [path, meta] of Object.entries(PUBLIC_ROUTE_META)) {
      expect(await headOf(path), path).toEqual(metaEntries(meta))
    }
    for (const [path, meta] of Object.entries(SIGNED_IN_ROUTE_META)) {
      expect(await headOf(`/_authenticated${path}`), path).toEqual(metaEntries(meta))
    }
  })

  it('puts the parameter routes beside the directory routes, not under them', () => {
    expect(byId.get('/_authenticated/classes/$classId')?.parentRoute.id).toBe('/_authenticated')
    expect(byId.get('/_authenticated/classes/')?.parentRoute.id).toBe('/_authenticated')
  })
})

describe('head entries', () => {
  const names = (path: keyof typeof PUBLIC_ROUTE_META | keyof typeof SIGNED_IN_ROUTE_META) =>
    metaEntries({ ...PUBLIC_ROUTE_META, ...SIGNED_IN_ROUTE_META }[path]).map((entry) =>
      'title' in entry
        ? 'title'
        : 'name' in entry
          ? `${entry.name}=${entry.content}`
          : `${entry.property}=${entry.content}`,
    )

  it('gives the public pages large cards, the sign-ups and two signed-in pages small ones', () => {
    expect(names('/about')).toContain('twitter:card=summary_large_image')
    for (const path of ['/parent-signup', '/fees', '/receipts/$paymentId'] as const) {
      expect(names(path)).toContain('twitter:card=summary')
      expect(names(path)).toContain('og:type=website')
    }
  })

  it('keeps only title and description where no preview is wanted', () => {
    for (const path of [
      '/audit-log',
      '/duplicate-students',
      '/honour-roll',
      '/library',
      '/sync-conflicts',
      '/id-cards/$studentId',
      '/verify/$code',
    ] as const) {
      expect(names(path), path).toHaveLength(2)
    }
  })

  it('hides the password reset page from search engines only', () => {
    const withRobots = Object.keys({ ...PUBLIC_ROUTE_META, ...SIGNED_IN_ROUTE_META }).filter((path) =>
      names(path as keyof typeof PUBLIC_ROUTE_META).includes('robots=noindex'),
    )
    expect(withRobots).toEqual(['/reset-password'])
  })

  it('ends the contact description with the office location', () => {
    expect(PUBLIC_ROUTE_META['/contact'].description).toMatch(/ from Douala, Cameroon\.$/)
  })
})
