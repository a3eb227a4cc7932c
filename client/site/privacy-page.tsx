import { LegalPage } from './layout/page-kinds'

export function PrivacyPage() {
  return <LegalPage group="privacy" />
}

export const component = PrivacyPage
