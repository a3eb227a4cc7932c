import { PlaceholderPage } from '../core/placeholder-page'

export function ParentSignupPage() {
  return <PlaceholderPage path="/parent-signup" />
}

export const component = ParentSignupPage
