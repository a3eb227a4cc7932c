import { PlaceholderPage } from '../core/placeholder-page'

export function AuthPage() {
  return <PlaceholderPage path="/auth" />
}

export const component = AuthPage
