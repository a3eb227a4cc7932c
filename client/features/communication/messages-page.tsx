import { PlaceholderPage } from '../../core/placeholder-page'

export function MessagesPage() {
  return <PlaceholderPage path="/messages" />
}

export const component = MessagesPage
