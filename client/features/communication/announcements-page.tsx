import { PlaceholderPage } from '../../core/placeholder-page'

export function AnnouncementsPage() {
  return <PlaceholderPage path="/announcements" />
}

export const component = AnnouncementsPage
