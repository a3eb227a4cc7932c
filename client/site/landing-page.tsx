import { PlaceholderPage } from '../core/placeholder-page'

export function LandingPage() {
  return <PlaceholderPage path="/" />
}

export const component = LandingPage
