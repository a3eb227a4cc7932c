import { PlaceholderPage } from '../core/placeholder-page'

export function ResetPasswordPage() {
  return <PlaceholderPage path="/reset-password" />
}

export const component = ResetPasswordPage
