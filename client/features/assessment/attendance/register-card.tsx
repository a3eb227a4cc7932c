import { useTranslation } from 'react-i18next'
import { todayLocal } from '../../../data/values/local-date'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { EmptyState } from '../../../ui/empty-state'
import { Input } from '../../../ui/input'
import { Label } from '../../../ui/label'
import { ReadFailed } from '../../../ui/query-state'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../../ui/select'
import { ListSkeleton } from '../../../ui/skeletons'
import { ATTENDANCE_STATUSES, fullName } from './attendance-model'
import type { RegisterFilter } from './register-page-model'
import { RegisterRow } from './register-row'
import type { AttendanceActions } from './use-attendance-actions'
import type { AttendancePageData } from './use-attendance-page'

const capitalised = (word: string) => word.charAt(0).toUpperCase() + word.slice(1)

/** The day's register of the chosen class: the choice of class and day, the filters and a row per learner. */
export function RegisterCard({ page, actions }: { page: AttendancePageData; actions: AttendanceActions }) {
  const { t } = useTranslation()
  const { reads, roster } = page
  const ready = reads.register.state === 'ready'
  return (
    <Card className="lg:col-span-2">
      <CardHeader>
        <CardTitle>{t('app.attendance.register')}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-4">
        <RegisterChoosers page={page} />
        <div className="flex flex-wrap gap-2">
          <Input
            className="max-w-xs"
            placeholder={t('app.attendance.searchLearner')}
            value={page.search}
            onChange={(e) => page.setSearch(e.target.value)}
          />
          <Select value={page.filter} onValueChange={(value) => page.setFilter(value as RegisterFilter)}>
            <SelectTrigger className="w-40">
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              <SelectItem value="all">{t('app.attendance.filter.all')}</SelectItem>
              <SelectItem value="unmarked">{t('app.attendance.filter.unmarked')}</SelectItem>
              {ATTENDANCE_STATUSES.map((status) => (
                <SelectItem key={status} value={status}>
                  {capitalised(status)}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
          <Button variant="outline" disabled={roster.length === 0 || !ready} onClick={actions.markAllPresent}>
            {t('app.attendance.markAllPresent')}
          </Button>
        </div>
        {ready && roster.length > 0 && page.unmarked > 0 ? (
          <p className="text-sm text-gold">{t('app.attendance.unmarkedNotice')}</p>
        ) : null}
        {page.unsaved ? <p className="text-sm font-medium text-primary">{t('app.attendance.unsavedChanges')}</p> : null}
        {reads.history.state === 'failed' && ready ? <ReadFailed read={reads.history} compact /> : null}
        <RegisterList page={page} />
      </CardContent>
    </Card>
  )
}

function RegisterChoosers({ page }: { page: AttendancePageData }) {
  const { t } = useTranslation()
  return (
    <div className="grid gap-3 sm:grid-cols-2">
      <div className="space-y-1">
        <Label htmlFor="attendance-class">{t('app.attendance.class')}</Label>
        <Select value={page.classId} onValueChange={page.setChosenClass}>
          <SelectTrigger id="attendance-class">
            <SelectValue placeholder={t('app.attendance.selectClass')} />
          </SelectTrigger>
          <SelectContent>
            {page.classes.map((c) => (
              <SelectItem key={c.id} value={c.id}>
                {c.name}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>
      <div className="space-y-1">
        <Label htmlFor="attendance-date">{t('app.attendance.date')}</Label>
        <Input
          id="attendance-date"
          type="date"
          value={page.date}
          max={todayLocal()}
          onChange={(e) => page.setDate(e.target.value)}
        />
      </div>
    </div>
  )
}

function RegisterList({ page }: { page: AttendancePageData }) {
  const { t } = useTranslation()
  const { reads } = page
  if (reads.register.state === 'loading') return <ListSkeleton rows={6} />
  if (reads.register.state === 'failed') return <ReadFailed read={reads.register} />
  if (page.roster.length === 0)
    return <EmptyState title={t('app.attendance.emptyTitle')} hint={t('app.attendance.emptyHint')} />
  if (page.visible.length === 0) return <EmptyState title={t('app.attendance.noFilterMatch')} />
  return (
    <ul className="divide-y" aria-label={t('app.attendance.register')}>
      {page.visible.map((student) => (
        <RegisterRow
          key={student.id}
          name={fullName(student)}
          tally={page.studentTallies.get(student.id)}
          history={reads.history}
          status={page.statuses[student.id]}
          onChoose={(status) => page.setDraft(student.id, status)}
        />
      ))}
    </ul>
  )
}
