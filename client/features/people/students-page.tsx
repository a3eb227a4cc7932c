import { PlaceholderPage } from '../../core/placeholder-page'

export function StudentsPage() {
  return <PlaceholderPage path="/students/" />
}

export const component = StudentsPage
