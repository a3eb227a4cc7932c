import { useTranslation } from 'react-i18next'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import type { ReadStatus } from '../../../ui/query-state'
import { formatRegisterDay } from './attendance-model'
import type { RecentDay } from './attendance-model'
import { PanelState } from './panel-state'

/** A bar per recent register day, its height the day's attendance rate. */
export function RecentDaysCard({ read, days }: { read: ReadStatus; days: readonly RecentDay[] }) {
  const { t, i18n } = useTranslation()
  const first = days[0]
  const last = days[days.length - 1]
  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.attendance.recentDays')}</CardTitle>
      </CardHeader>
      <CardContent>
        {read.state !== 'ready' ? (
          <PanelState read={read} />
        ) : !first || !last ? (
          <p className="text-sm text-muted-foreground">{t('app.attendance.noRegisters')}</p>
        ) : (
          <>
            <div className="flex h-32 items-end gap-1">
              {days.map((day) => (
                <div
                  key={day.date}
                  className="group relative flex-1 rounded-t bg-primary/70"
                  style={{ height: `${Math.max(day.rate ?? 0, 6)}%` }}
                  title={`${formatRegisterDay(day.date, i18n.language)} · ${day.rate ?? '—'}%`}
                >
                  <span className="absolute -top-5 left-1/2 hidden -translate-x-1/2 text-xs group-hover:block">
                    {day.rate ?? '—'}%
                  </span>
                </div>
              ))}
            </div>
            <p className="mt-2 text-xs text-muted-foreground">
              {formatRegisterDay(first.date, i18n.language)} → {formatRegisterDay(last.date, i18n.language)}
            </p>
          </>
        )}
      </CardContent>
    </Card>
  )
}
