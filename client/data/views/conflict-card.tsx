import { useQuery } from '@tanstack/react-query'
import { useTranslation } from 'react-i18next'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { conflictFieldDiff, displayConflictValue, humanizeName } from '../sync/conflict-diff'
import { conflictSubject, failureReason } from '../sync/conflict-subject'
import type { ConflictRow } from '../sync/conflicts'
import { useResolveConflict } from '../sync/conflicts'
import { localGet } from '../store/local-store'
import type { PushFailureMarker } from '../sync/outbox'

function isPushFailure(payload: unknown): payload is Partial<PushFailureMarker> {
  return (
    typeof payload === 'object' &&
    payload !== null &&
    (payload as { __push_failed__?: unknown }).__push_failed__ === true
  )
}

function useConflictSubject(row: ConflictRow): string {
  const { i18n } = useTranslation()
  const { data } = useQuery({
    queryKey: ['conflict_log', 'subject', row.id, i18n.language],
    queryFn: () => conflictSubject(row, localGet, i18n.language),
  })
  return data ?? ''
}

export function ConflictCard({ row }: { row: ConflictRow }) {
  const { t } = useTranslation()
  const resolve = useResolveConflict()
  const local = JSON.parse(row.local_payload) as Record<string, unknown>
  const server = JSON.parse(row.server_payload) as unknown
  const failure = isPushFailure(server) ? server : null
  const differences = failure ? [] : conflictFieldDiff(local, server as Record<string, unknown>)
  const subject = useConflictSubject(row)

  return (
    <Card>
      <CardHeader className="flex flex-row items-start justify-between gap-4">
        <div>
          <CardTitle className="capitalize">{humanizeName(row.table_name)}</CardTitle>
          {subject ? <p className="text-sm font-medium">{subject}</p> : null}
          <p className="text-xs text-muted-foreground">Detected {new Date(row.detected_at).toLocaleString()}</p>
        </div>
        <Badge variant="destructive">{failure ? 'Never saved' : 'Server version kept'}</Badge>
      </CardHeader>
      <CardContent className="space-y-3">
        {failure ? (
          <p className="text-sm">
            This {failure.op ?? 'change'} kept failing and was never saved to the server. Reason:{' '}
            <span className="font-medium text-destructive">
              {t(`app.syncConflict.reason.${failureReason(failure.error)}`)}
            </span>
            . You'll need to redo it — check for a duplicate (e.g. a name that already exists) first.
          </p>
        ) : (
          <>
            <p className="text-sm">
              Someone else changed this record while this device was offline. The server's version was kept; your
              offline edit below was <em>not</em> applied.
            </p>
            {differences.length === 0 ? (
              <p className="text-sm text-muted-foreground">No differing fields (likely already resolved elsewhere).</p>
            ) : (
              <div className="overflow-x-auto rounded-md border">
                <table className="w-full text-sm">
                  <thead>
                    <tr className="text-left text-xs uppercase text-muted-foreground">
                      <th className="px-3 py-2">Field</th>
                      <th className="px-3 py-2">Your offline edit</th>
                      <th className="px-3 py-2">Kept (server)</th>
                    </tr>
                  </thead>
                  <tbody>
                    {differences.map((difference) => (
                      <tr key={difference.key} className="border-t">
                        <td className="px-3 py-2 capitalize">{humanizeName(difference.key)}</td>
                        <td className="px-3 py-2 text-destructive">{displayConflictValue(difference.localValue)}</td>
                        <td className="px-3 py-2">{displayConflictValue(difference.serverValue)}</td>
                      </tr>
                    ))}
                  </tbody>
                </table>
              </div>
            )}
          </>
        )}
        <div className="flex justify-end">
          <Button variant="outline" size="sm" disabled={resolve.isPending} onClick={() => resolve.mutate(row.id)}>
            Mark reviewed
          </Button>
        </div>
      </CardContent>
    </Card>
  )
}
