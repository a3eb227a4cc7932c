import { PlaceholderPage } from '../../core/placeholder-page'

export function ClassDetailPage() {
  return <PlaceholderPage path="/classes/$classId" />
}

export const component = ClassDetailPage
