import { PlaceholderPage } from '../../core/placeholder-page'

export function ReportCardPage() {
  return <PlaceholderPage path="/report-cards/$studentId" />
}

export const component = ReportCardPage
