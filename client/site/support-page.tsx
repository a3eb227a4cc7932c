import { PlaceholderPage } from '../core/placeholder-page'

export function SupportPage() {
  return <PlaceholderPage path="/support" />
}

export const component = SupportPage
