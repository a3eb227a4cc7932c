import { ROUTE_META, type RoutePath } from './routing/route-meta'

/** Stands in for a screen that has not been built yet: a plain page with the route's title. */
export function PlaceholderPage({ path }: { path: RoutePath }) {
  return (
    <main className="mx-auto max-w-4xl px-6 py-12">
      <h1 className="font-display text-3xl font-semibold text-foreground">{ROUTE_META[path].title}</h1>
    </main>
  )
}
