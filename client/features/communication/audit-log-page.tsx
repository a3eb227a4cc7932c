import { PlaceholderPage } from '../../core/placeholder-page'

export function AuditLogPage() {
  return <PlaceholderPage path="/audit-log" />
}

export const component = AuditLogPage
