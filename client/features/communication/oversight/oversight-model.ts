// Labels of the audit trail and the leads export.
import { csvCell } from '../../../data/values/csv'

export const AUDIT_TABLE_LABEL_KEYS: Record<string, string> = {
  students: 'app.auditLog.table.studentRecord',
  marks: 'app.auditLog.table.grade',
}

export type BadgeStyle = 'secondary' | 'outline' | 'destructive'

export function actionBadgeStyle(action: string): BadgeStyle {
  if (action === 'insert') return 'secondary'
  if (action === 'delete') return 'destructive'
  return 'outline'
}

export function capitalise(word: string): string {
  return word.charAt(0).toUpperCase() + word.slice(1)
}

export interface Lead {
  id: string
  kind: string
  email: string
  full_name: string | null
  school_name: string | null
  phone: string | null
  source_path: string | null
  locale: string | null
  /** What a visitor wrote in the contact form; null for sign-ups and demo requests. */
  message: string | null
  created_at: string
}

export function filterLeads(leads: readonly Lead[], search: string): Lead[] {
  const needle = search.toLowerCase()
  return leads.filter((lead) =>
    `${lead.email} ${lead.full_name ?? ''} ${lead.school_name ?? ''} ${lead.message ?? ''}`
      .toLowerCase()
      .includes(needle),
  )
}

export const LEADS_FILE_NAME = 'talvo-leads.csv'
const LEADS_HEADER = ['Type', 'Name', 'Email', 'School', 'Phone', 'Source', 'Language', 'Date', 'Message'] as const

/** A formula-safe cell, always in quotes: csvCell leaves a cell bare only when it needs no quoting. */
function quotedCell(value: string | null): string {
  const cell = csvCell(value)
  return cell.startsWith('"') ? cell : `"${cell}"`
}

/**
 * The leads CSV: every data cell quoted, missing values as empty quoted cells. Fields come from
 * anonymous visitors, so formula-like text gets the shared writer's leading apostrophe.
 */
export function leadsCsv(leads: readonly Lead[]): string {
  const lines = leads.map((lead) =>
    [
      lead.kind,
      lead.full_name,
      lead.email,
      lead.school_name,
      lead.phone,
      lead.source_path,
      lead.locale,
      new Date(lead.created_at).toISOString(),
      lead.message ?? null,
    ]
      .map(quotedCell)
      .join(','),
  )
  return [LEADS_HEADER.join(','), ...lines].join('\n')
}
