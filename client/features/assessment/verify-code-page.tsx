import { PlaceholderPage } from '../../core/placeholder-page'

export function VerifyCodePage() {
  return <PlaceholderPage path="/verify/$code" />
}

export const component = VerifyCodePage
