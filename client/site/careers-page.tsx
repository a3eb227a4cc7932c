import { PlaceholderPage } from '../core/placeholder-page'

export function CareersPage() {
  return <PlaceholderPage path="/careers" />
}

export const component = CareersPage
