import { PlaceholderPage } from '../core/placeholder-page'

export function PlatformsPage() {
  return <PlaceholderPage path="/platforms" />
}

export const component = PlatformsPage
