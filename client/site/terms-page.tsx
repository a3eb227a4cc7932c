import { LegalPage } from './layout/page-kinds'

export function TermsPage() {
  return <LegalPage group="terms" />
}

export const component = TermsPage
