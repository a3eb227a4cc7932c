import { useMemo } from 'react'
import { useQuery } from '@tanstack/react-query'
import { useTranslation } from 'react-i18next'
import { backendClient } from '../../core/backend/backend-client'
import { useProfile } from '../../data/hooks/profile'
import { useDefinedQueryIn } from '../../data/hooks/table-hooks'
import { profileNames } from './queries'
import { Badge } from '../../ui/badge'
import { EmptyState } from '../../ui/empty-state'
import { ReadProblem } from '../../ui/needs-connection'
import { PageHeader } from '../../ui/page-header'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { AUDIT_TABLE_LABEL_KEYS, actionBadgeStyle, capitalise } from './oversight/oversight-model'
import { formatDateTime } from '../../data/values/format'

export const AUDIT_LOG_LIMIT = 200

export function useAuditLog(schoolId: string | null | undefined) {
  return useQuery({
    queryKey: ['audit-log', schoolId ?? null],
    enabled: Boolean(schoolId),
    queryFn: async () => {
      const { data, error } = await backendClient
        .from('audit_log')
        .select('*')
        .eq('school_id', schoolId ?? '')
        .order('created_at', { ascending: false })
        .limit(AUDIT_LOG_LIMIT)
      if (error) throw new Error(error.message)
      return data ?? []
    },
  })
}

export function AuditLogPage() {
  const { t, i18n } = useTranslation()
  const { data: profile } = useProfile()
  const { data: entries, isLoading, error: entriesError, refetch } = useAuditLog(profile?.school_id)
  const list = useMemo(() => entries ?? [], [entries])
  // The names of the entries' authors only, not every account of the school.
  const actorIds = useMemo(() => list.flatMap((entry) => (entry.actor_id ? [entry.actor_id] : [])), [list])
  const authors = useDefinedQueryIn(profileNames, 'id', actorIds)
  const names = useMemo(() => new Map(authors.data.map((p) => [p.id, p.full_name ?? ''])), [authors.data])
  // An entry shows "—" only for an author who is gone, never for a name still on its way.
  const namesPending = authors.reads.some((read) => read.isPending)
  const namesFailed = authors.reads.find((read) => read.error)
  const error = entriesError ?? namesFailed?.error ?? null

  return (
    <div className="space-y-6">
      <PageHeader title={t('app.auditLog.title')} description={t('app.auditLog.subtitle')} />
      {isLoading || namesPending ? null : error ? (
        <ReadProblem error={error} onRetry={() => void (entriesError ? refetch() : namesFailed?.refetch())} />
      ) : list.length === 0 ? (
        <EmptyState title={t('app.auditLog.empty.title')} hint={t('app.auditLog.empty.hint')} />
      ) : (
        <div className="overflow-x-auto rounded-lg border">
          <Table data-testid="audit-log">
            <TableHeader>
              <TableRow>
                <TableHead>{t('app.auditLog.columns.when')}</TableHead>
                <TableHead>{t('app.auditLog.columns.who')}</TableHead>
                <TableHead>{t('app.auditLog.columns.action')}</TableHead>
                <TableHead>{t('app.auditLog.columns.what')}</TableHead>
                <TableHead>{t('app.auditLog.columns.details')}</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {list.map((entry) => {
                const labelKey = AUDIT_TABLE_LABEL_KEYS[entry.table_name]
                return (
                  <TableRow key={entry.id}>
                    <TableCell className="whitespace-nowrap">
                      {formatDateTime(entry.created_at, i18n.language)}
                    </TableCell>
                    <TableCell>{(entry.actor_id && names.get(entry.actor_id)) || '—'}</TableCell>
                    <TableCell>
                      <Badge variant={actionBadgeStyle(entry.action)}>{capitalise(entry.action)}</Badge>
                    </TableCell>
                    <TableCell>{labelKey ? t(labelKey) : entry.table_name}</TableCell>
                    <TableCell className="max-w-[280px] truncate">{entry.summary}</TableCell>
                  </TableRow>
                )
              })}
            </TableBody>
          </Table>
        </div>
      )}
    </div>
  )
}

export const component = AuditLogPage
