import { PlaceholderPage } from '../core/placeholder-page'

export function FeaturesPage() {
  return <PlaceholderPage path="/features" />
}

export const component = FeaturesPage
