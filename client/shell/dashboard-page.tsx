import { PlaceholderPage } from '../core/placeholder-page'
import { useRole } from '../data/profile'
import { ScheduleOverview } from '../features/schedule/schedule-overview'

export function DashboardPage() {
  const { role } = useRole()
  return (
    <>
      <PlaceholderPage path="/dashboard" />
      {role === 'admin' ? (
        <div className="mx-auto max-w-6xl px-6 pb-12">
          <ScheduleOverview />
        </div>
      ) : null}
    </>
  )
}

export const component = DashboardPage
