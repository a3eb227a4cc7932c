import { useMemo } from 'react'
import { useQuery } from '@tanstack/react-query'
import { useTranslation } from 'react-i18next'
import { backendClient } from '../../core/backend/backend-client'
import { useProfile } from '../../data/hooks/profile'
import { useDefinedQuery } from '../../data/hooks/table-hooks'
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
  const { data: entries, isLoading, error, refetch } = useAuditLog(profile?.school_id)
  const { data: profiles } = useDefinedQuery(profileNames)
  const names = useMemo(() => new Map((profiles ?? []).map((p) => [p.id, p.full_name ?? ''])), [profiles])
  const list = entries ?? []

  return (
    <div className="space-y-6">
      <PageHeader title={t('app.auditLog.title')} description={t('app.auditLog.subtitle')} />
      {isLoading ? null : error ? (
        <ReadProblem error={error} onRetry={() => void refetch()} />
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
