import { PlaceholderPage } from '../../core/placeholder-page'

export function SubjectsPage() {
  return <PlaceholderPage path="/subjects" />
}

export const component = SubjectsPage
