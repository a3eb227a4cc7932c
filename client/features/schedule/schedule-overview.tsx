import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { DashboardCharts } from './dashboard-charts'
import { localMidnight, type ScheduleMode } from './schedule-range'
import { ScheduleRangePicker } from './schedule-range-picker'
import { UpcomingSchedule } from './upcoming-schedule'

/** The administrator home's schedule section: the range control, the charts and the upcoming list. */
export function ScheduleOverview() {
  const { t } = useTranslation()
  const [anchor, setAnchor] = useState(() => localMidnight(new Date()))
  const [mode, setMode] = useState<ScheduleMode>('week')
  return (
    <section className="space-y-4">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h2 className="text-lg font-semibold">{t('dashboard.range.heading')}</h2>
        <ScheduleRangePicker anchor={anchor} mode={mode} onAnchorChange={setAnchor} onModeChange={setMode} />
      </div>
      <DashboardCharts anchor={anchor} mode={mode} />
      <UpcomingSchedule anchor={anchor} mode={mode} />
    </section>
  )
}
