import { PlaceholderPage } from '../core/placeholder-page'

export function TeacherSignupPage() {
  return <PlaceholderPage path="/teacher-signup" />
}

export const component = TeacherSignupPage
