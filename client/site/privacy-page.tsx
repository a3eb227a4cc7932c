import { PlaceholderPage } from '../core/placeholder-page'

export function PrivacyPage() {
  return <PlaceholderPage path="/privacy" />
}

export const component = PrivacyPage
