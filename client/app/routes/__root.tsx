import { createRootRouteWithContext } from '@tanstack/react-router'
import { applyStoredLanguage } from '../../core/root/language-step'
import { NotFoundPage } from '../../core/root/not-found-page'
import { RootComponent } from '../../core/root/root-component'
import { RootDocument } from '../../core/root/root-document'
import { RootErrorPage } from '../../core/root/root-error-page'
import { rootHead } from '../../core/root/root-head'
import type { RootRouteContext } from '../../core/routing/route-context'

export const Route = createRootRouteWithContext<RootRouteContext>()({
  head: rootHead,
  beforeLoad: applyStoredLanguage,
  shellComponent: RootDocument,
  component: RootComponent,
  notFoundComponent: NotFoundPage,
  errorComponent: RootErrorPage,
})
