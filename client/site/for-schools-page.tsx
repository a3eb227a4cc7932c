import { PlaceholderPage } from '../core/placeholder-page'

export function ForSchoolsPage() {
  return <PlaceholderPage path="/for-schools" />
}

export const component = ForSchoolsPage
