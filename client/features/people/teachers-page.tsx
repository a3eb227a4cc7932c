import { PlaceholderPage } from '../../core/placeholder-page'

export function TeachersPage() {
  return <PlaceholderPage path="/teachers/" />
}

export const component = TeachersPage
