import { useTranslation } from 'react-i18next'
import { Download, Save } from 'lucide-react'
import { Button } from '../../ui/button'
import { HeroBand } from '../../ui/hero-band'
import { StatCard } from '../../ui/stat-card'
import { tallyRate } from './attendance/attendance-model'
import { BreakdownCard } from './attendance/breakdown-card'
import { RecentDaysCard } from './attendance/recent-days-card'
import { RegisterCard } from './attendance/register-card'
import { useAttendanceActions } from './attendance/use-attendance-actions'
import { useAttendancePage, type AttendancePageData } from './attendance/use-attendance-page'

const percentText = (rate: number | null) => (rate === null ? '—' : `${rate}%`)

export function AttendancePage() {
  const { t } = useTranslation()
  const page = useAttendancePage()
  const actions = useAttendanceActions(page)
  const registerReady = page.reads.register.state === 'ready'

  return (
    <div className="space-y-6">
      <HeroBand
        eyebrow={t('app.attendance.eyebrow')}
        title={t('app.attendance.title')}
        subtitle={t('app.attendance.subtitle')}
        actions={
          <>
            <Button variant="secondary" onClick={actions.exportCsv} disabled={!registerReady}>
              <Download /> {t('app.attendance.exportCsv')}
            </Button>
            <Button
              onClick={() => void actions.save()}
              disabled={actions.saving || page.roster.length === 0 || !registerReady}
            >
              <Save /> {actions.saving ? t('app.attendance.saving') : t('app.attendance.saveRegister')}
            </Button>
          </>
        }
      />
      <AttendanceStats page={page} />
      <div className="grid gap-6 lg:grid-cols-3">
        <RegisterCard page={page} actions={actions} />
        <div className="space-y-6">
          <RecentDaysCard read={page.reads.days} days={page.days} />
          <BreakdownCard read={page.reads.tally} tally={page.classTally} />
        </div>
      </div>
    </div>
  )
}

function AttendanceStats({ page }: { page: AttendancePageData }) {
  const { t } = useTranslation()
  const { dayTally, reads } = page
  return (
    <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
      <StatCard
        label={t('app.attendance.stats.markedToday')}
        value={`${dayTally.total}/${page.roster.length}`}
        read={reads.register}
      />
      <StatCard label={t('app.attendance.stats.present')} value={dayTally.present} read={reads.register} />
      <StatCard
        label={t('app.attendance.stats.absentLate')}
        value={dayTally.absent + dayTally.late}
        read={reads.register}
      />
      <StatCard
        label={t('app.attendance.stats.termAttendance')}
        value={percentText(tallyRate(page.classTally))}
        read={reads.tally}
      />
    </div>
  )
}

export const component = AttendancePage
