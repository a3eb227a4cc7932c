import { PlaceholderPage } from '../../core/placeholder-page'

export function FinancePage() {
  return <PlaceholderPage path="/finance" />
}

export const component = FinancePage
