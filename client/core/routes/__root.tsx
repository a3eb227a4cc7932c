import { createRootRouteWithContext } from '@tanstack/react-router'
import { applyStoredLanguage } from '../root/language-step'
import { NotFoundPage } from '../root/not-found-page'
import { RootComponent } from '../root/root-component'
import { RootDocument } from '../root/root-document'
import { RootErrorPage } from '../root/root-error-page'
import { rootHead } from '../root/root-head'
import type { RootRouteContext } from '../routing/route-context'

export const Route = createRootRouteWithContext<RootRouteContext>()({
  head: rootHead,
  beforeLoad: applyStoredLanguage,
  shellComponent: RootDocument,
  component: RootComponent,
  notFoundComponent: NotFoundPage,
  errorComponent: RootErrorPage,
})
