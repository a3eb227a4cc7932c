import { PlaceholderPage } from '../../core/placeholder-page'

export function HonourRollPage() {
  return <PlaceholderPage path="/honour-roll" />
}

export const component = HonourRollPage
