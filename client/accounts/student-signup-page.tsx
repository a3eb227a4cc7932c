import { PlaceholderPage } from '../core/placeholder-page'

export function StudentSignupPage() {
  return <PlaceholderPage path="/student-signup" />
}

export const component = StudentSignupPage
