import { PlaceholderPage } from '../core/placeholder-page'

export function TermsPage() {
  return <PlaceholderPage path="/terms" />
}

export const component = TermsPage
