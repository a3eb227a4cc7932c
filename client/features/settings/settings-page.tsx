import { PlaceholderPage } from '../../core/placeholder-page'

export function SettingsPage() {
  return <PlaceholderPage path="/settings" />
}

export const component = SettingsPage
