import { PlaceholderPage } from '../../core/placeholder-page'

export function TimetablePage() {
  return <PlaceholderPage path="/timetable" />
}

export const component = TimetablePage
