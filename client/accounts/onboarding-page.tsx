import { PlaceholderPage } from '../core/placeholder-page'

export function OnboardingPage() {
  return <PlaceholderPage path="/onboarding" />
}

export const component = OnboardingPage
