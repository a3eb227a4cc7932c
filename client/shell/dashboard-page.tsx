import { PlaceholderPage } from '../core/placeholder-page'

export function DashboardPage() {
  return <PlaceholderPage path="/dashboard" />
}

export const component = DashboardPage
