import { PlaceholderPage } from '../core/placeholder-page'

export function CookiesPage() {
  return <PlaceholderPage path="/cookies" />
}

export const component = CookiesPage
