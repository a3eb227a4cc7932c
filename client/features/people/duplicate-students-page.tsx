import { PlaceholderPage } from '../../core/placeholder-page'

export function DuplicateStudentsPage() {
  return <PlaceholderPage path="/duplicate-students" />
}

export const component = DuplicateStudentsPage
