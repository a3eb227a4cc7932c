import { PlaceholderPage } from '../core/placeholder-page'

export function AboutPage() {
  return <PlaceholderPage path="/about" />
}

export const component = AboutPage
