import { PlaceholderPage } from '../../core/placeholder-page'

export function ClassesPage() {
  return <PlaceholderPage path="/classes/" />
}

export const component = ClassesPage
