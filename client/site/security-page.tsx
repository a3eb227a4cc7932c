import { PlaceholderPage } from '../core/placeholder-page'

export function SecurityPage() {
  return <PlaceholderPage path="/security" />
}

export const component = SecurityPage
