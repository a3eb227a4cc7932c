import { lazy, Suspense, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { useAggregate } from '../../data/hooks/table-hooks'
import { Skeleton } from '../../ui/skeletons'
import { studentGradeCounts } from './queries'
import { useSchedulePeriods } from './schedule-hooks'
import { localMidnight, type ScheduleMode } from './schedule-range'
import { ScheduleRangePicker } from './schedule-range-picker'
import { UpcomingSchedule } from './upcoming-schedule'

// The chart library is most of the home's code and only this section draws charts: it loads beside the
// page's data, so the other roles' homes, which share the page's code, never fetch it.
const DashboardCharts = lazy(() => import('./dashboard-charts').then((module) => ({ default: module.DashboardCharts })))

function ChartsSkeleton() {
  return (
    <div className="grid gap-4 lg:grid-cols-3">
      {[0, 1, 2].map((key) => (
        <Skeleton key={key} className="h-[310px] rounded-xl" />
      ))}
    </div>
  )
}

/** The administrator home's schedule section: the range control, the charts and the upcoming list. */
export function ScheduleOverview() {
  const { t } = useTranslation()
  const [anchor, setAnchor] = useState(() => localMidnight(new Date()))
  const [mode, setMode] = useState<ScheduleMode>('week')
  const gradeCounts = useAggregate(studentGradeCounts)
  const slots = useSchedulePeriods()
  return (
    <section className="space-y-4">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h2 className="text-lg font-semibold">{t('dashboard.range.heading')}</h2>
        <ScheduleRangePicker anchor={anchor} mode={mode} onAnchorChange={setAnchor} onModeChange={setMode} />
      </div>
      <Suspense fallback={<ChartsSkeleton />}>
        <DashboardCharts anchor={anchor} mode={mode} gradeCounts={gradeCounts.data} slots={slots.data} />
      </Suspense>
      <UpcomingSchedule anchor={anchor} mode={mode} />
    </section>
  )
}
