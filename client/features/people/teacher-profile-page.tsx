import { PlaceholderPage } from '../../core/placeholder-page'

export function TeacherProfilePage() {
  return <PlaceholderPage path="/teachers/$teacherId" />
}

export const component = TeacherProfilePage
