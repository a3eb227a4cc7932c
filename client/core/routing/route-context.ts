import type { QueryClient } from '@tanstack/react-query'

/** The context every route sees. */
export interface RootRouteContext {
  /** The page load's one query client. */
  queryClient: QueryClient
}
