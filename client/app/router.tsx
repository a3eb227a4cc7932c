import { createRouter } from '@tanstack/react-router'
import { isDesktop } from '../data/store/desktop'
import { createQueryClient } from '../core/query-client'
import { routeTree } from './routeTree.gen'

/** The page load's one router, with a new query client in its context. */
export function getRouter() {
  return createRouter({
    routeTree,
    context: { queryClient: createQueryClient(isDesktop()) },
    scrollRestoration: true,
    // What a preload fetched counts as stale at once.
    defaultPreloadStaleTime: 0,
    basepath: '',
  })
}

declare module '@tanstack/react-router' {
  interface Register {
    router: ReturnType<typeof getRouter>
  }
}
