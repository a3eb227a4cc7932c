import { PlaceholderPage } from '../../core/placeholder-page'

export function AttendancePage() {
  return <PlaceholderPage path="/attendance" />
}

export const component = AttendancePage
