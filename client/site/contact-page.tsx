import { PlaceholderPage } from '../core/placeholder-page'

export function ContactPage() {
  return <PlaceholderPage path="/contact" />
}

export const component = ContactPage
