import { useMemo } from 'react'
import { useTranslation } from 'react-i18next'
import { Link } from '@tanstack/react-router'
import { ArrowUpRight, Clock } from 'lucide-react'
import { formatTime } from '../../data/values/format'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { WindowedScrollList } from '../../ui/windowed-list'
import { upcomingEntries } from './chart-folds'
import { buildScheduleRange, scheduleRangeLabel, type ScheduleMode } from './schedule-range'
import { useSchedulePeriods } from './schedule-hooks'

export function UpcomingSchedule({ anchor, mode }: { anchor: Date; mode: ScheduleMode }) {
  const { t } = useTranslation()
  const { data: slots } = useSchedulePeriods()
  const range = useMemo(() => buildScheduleRange(anchor, mode), [anchor, mode])
  const entries = useMemo(() => upcomingEntries(slots ?? [], range), [slots, range])

  return (
    <Card data-testid="upcoming-schedule">
      <CardHeader className="flex flex-row items-center justify-between gap-2 pb-2">
        <CardTitle className="flex items-center gap-2 text-base">
          <Clock className="size-4" />
          {t('dashboard.upcomingSchedule')}
          <span className="font-normal text-muted-foreground">· {scheduleRangeLabel(range)}</span>
        </CardTitle>
        <Link to="/classes" className="inline-flex items-center gap-1 text-sm text-primary hover:underline">
          {t('dashboard.viewAll')}
          <ArrowUpRight className="size-4" />
        </Link>
      </CardHeader>
      <CardContent>
        {entries.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('dashboard.noClassesInRange')}</p>
        ) : (
          // A week of a large school's periods runs to a thousand entries: only those in view are drawn.
          <WindowedScrollList
            items={entries}
            itemHeight={58}
            gap={8}
            maxHeight="28rem"
            renderItem={({ key, date, slot }) => (
              <li key={key} className="flex items-center gap-3 rounded-lg border p-3">
                <span className="h-8 w-1 shrink-0 rounded-full bg-primary" />
                <div className="min-w-0 flex-1">
                  {slot.classes?.name ? (
                    <Link
                      to="/classes/$classId"
                      params={{ classId: slot.class_id }}
                      className="font-medium hover:underline"
                    >
                      {slot.classes.name}
                    </Link>
                  ) : (
                    <span className="font-medium">{t('dashboard.classes')}</span>
                  )}
                  <p className="truncate text-xs text-muted-foreground">
                    {mode !== 'day'
                      ? `${date.toLocaleDateString(undefined, { weekday: 'short', day: 'numeric', month: 'short' })} · `
                      : ''}
                    {slot.subjects?.name ? `${slot.subjects.name} · ` : ''}
                    {slot.teachers?.full_name ?? t('dashboard.unassigned')}
                    {slot.room ? ` · ${slot.room}` : ''}
                  </p>
                </div>
                <span className="shrink-0 text-xs tabular-nums text-muted-foreground">
                  {formatTime(slot.start_time)} – {formatTime(slot.end_time)}
                </span>
              </li>
            )}
          />
        )}
      </CardContent>
    </Card>
  )
}
