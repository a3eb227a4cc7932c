import { useTranslation } from 'react-i18next'
import { cn } from '../../../ui/cn'
import type { ReadStatus } from '../../../ui/query-state'
import { ATTENDANCE_STATUSES } from './attendance-model'
import type { AttendanceStatus, AttendanceTally } from './attendance-model'
import { STATUS_FILL, STATUS_ICON, useStatusLabel } from './status-ui'

/** One learner of the register: the past record under the name, and a button per status. */
export function RegisterRow({
  name,
  tally,
  history: historyRead,
  status,
  onChoose,
}: {
  name: string
  tally: AttendanceTally | undefined
  /** The read of the learners' past registers: no "no history" claim until it has arrived. */
  history: ReadStatus
  status: string | undefined
  onChoose: (status: AttendanceStatus) => void
}) {
  const { t } = useTranslation()
  const statusLabel = useStatusLabel()
  const history =
    historyRead.state !== 'ready'
      ? null
      : !tally
        ? t('app.attendance.noHistory')
        : t('app.attendance.rateOverDays', { days: tally.total }) +
          (tally.absent ? ` · ${t('app.attendance.absenceCount', { count: tally.absent })}` : '')
  return (
    <li className="flex flex-wrap items-center justify-between gap-3 py-3" data-student={name}>
      <div>
        <p className="font-medium">{name}</p>
        {history === null ? null : <p className="text-xs text-muted-foreground">{history}</p>}
      </div>
      <div className="flex gap-1">
        {ATTENDANCE_STATUSES.map((option) => {
          const Icon = STATUS_ICON[option]
          const chosen = status === option
          return (
            <button
              key={option}
              type="button"
              aria-pressed={chosen}
              aria-label={statusLabel(option)}
              onClick={() => onChoose(option)}
              className={cn(
                'inline-flex items-center gap-1 rounded-full border px-2.5 py-1 text-xs font-medium',
                chosen ? STATUS_FILL[option] : 'border-input text-muted-foreground hover:bg-accent',
              )}
            >
              <Icon className="size-4" />
              <span className="hidden md:inline">{statusLabel(option)}</span>
            </button>
          )
        })}
      </div>
    </li>
  )
}
