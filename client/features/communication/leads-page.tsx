import { PlaceholderPage } from '../../core/placeholder-page'

export function LeadsPage() {
  return <PlaceholderPage path="/leads" />
}

export const component = LeadsPage
