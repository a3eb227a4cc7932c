import { PlaceholderPage } from '../../core/placeholder-page'

export function CommunicationPage() {
  return <PlaceholderPage path="/communication" />
}

export const component = CommunicationPage
