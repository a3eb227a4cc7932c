import { useTranslation } from 'react-i18next'
import { Badge } from '../../../ui/badge'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { cn } from '../../../ui/cn'
import type { ReadStatus } from '../../../ui/query-state'
import { ATTENDANCE_STATUSES } from './attendance-model'
import type { AttendanceTally } from './attendance-model'
import { PanelState } from './panel-state'
import { STATUS_BAR, STATUS_ICON, useStatusLabel } from './status-ui'

/** The class's records by status: each count and its share of all the class's records. */
export function BreakdownCard({ read, tally }: { read: ReadStatus; tally: AttendanceTally }) {
  const { t } = useTranslation()
  const statusLabel = useStatusLabel()
  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.attendance.breakdown')}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-3">
        {read.state !== 'ready' ? <PanelState read={read} /> : null}
        {read.state === 'ready' &&
          ATTENDANCE_STATUSES.map((status) => {
            const Icon = STATUS_ICON[status]
            const count = tally[status]
            const share = tally.total ? Math.round((count / tally.total) * 100) : 0
            return (
              <div key={status} className="space-y-1">
                <div className="flex items-center justify-between text-sm">
                  <span className="flex items-center gap-2">
                    <Icon className="size-4" /> {statusLabel(status)}
                  </span>
                  <span className="tabular-nums">
                    {count} · {share}%
                  </span>
                </div>
                <div className="h-1.5 rounded-full bg-muted">
                  <div className={cn('h-full rounded-full', STATUS_BAR[status])} style={{ width: `${share}%` }} />
                </div>
              </div>
            )
          })}
        <Badge variant="outline">{t('app.attendance.recordsForClass')}</Badge>
      </CardContent>
    </Card>
  )
}
