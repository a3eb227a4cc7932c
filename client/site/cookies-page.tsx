import { LegalPage } from './layout/page-kinds'

export function CookiesPage() {
  return <LegalPage group="cookies" />
}

export const component = CookiesPage
