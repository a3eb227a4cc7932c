import { PlaceholderPage } from '../../core/placeholder-page'

export function IdCardPage() {
  return <PlaceholderPage path="/id-cards/$studentId" />
}

export const component = IdCardPage
