import { PlaceholderPage } from '../../core/placeholder-page'

export function OutstandingFeesPage() {
  return <PlaceholderPage path="/fees" />
}

export const component = OutstandingFeesPage
