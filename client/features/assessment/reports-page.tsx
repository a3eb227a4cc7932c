import { PlaceholderPage } from '../../core/placeholder-page'

export function ReportsPage() {
  return <PlaceholderPage path="/reports" />
}

export const component = ReportsPage
