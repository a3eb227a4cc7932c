import { PlaceholderPage } from '../../core/placeholder-page'

export function StudentProfilePage() {
  return <PlaceholderPage path="/students/$studentId" />
}

export const component = StudentProfilePage
