import { useTranslation } from 'react-i18next'
import { AlertTriangle, CalendarDays, Megaphone, Plus, Users } from 'lucide-react'
import { Button } from '../../../ui/button'
import { Card, CardContent } from '../../../ui/card'
import type { AnnouncementCounts } from './announcement-model'

/** The page's title band with the publish button, and the four count tiles under it. */
export function AnnouncementsHeader({ counts, onNew }: { counts: AnnouncementCounts; onNew: () => void }) {
  const { t } = useTranslation()
  const tiles = [
    { key: 'published', value: counts.published, icon: Megaphone },
    { key: 'thisWeek', value: counts.thisWeek, icon: CalendarDays },
    { key: 'classSpecific', value: counts.classSpecific, icon: Users },
    { key: 'urgentNotices', value: counts.urgent, icon: AlertTriangle },
  ] as const
  return (
    <>
      <section className="flex flex-col gap-4 rounded-xl bg-primary/10 p-6 sm:flex-row sm:items-end sm:justify-between">
        <div className="space-y-1">
          <p className="text-xs font-semibold uppercase tracking-wide text-primary">
            {t('app.announcements.hero.eyebrow')}
          </p>
          <h1 className="text-2xl font-bold tracking-tight sm:text-3xl">{t('app.announcements.hero.title')}</h1>
          <p className="text-sm text-muted-foreground">
            {t('app.announcements.hero.summary', { published: counts.published, thisWeek: counts.thisWeek })}
          </p>
        </div>
        <Button onClick={onNew}>
          <Plus className="mr-2 h-4 w-4" />
          {t('app.announcements.newAnnouncement')}
        </Button>
      </section>

      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        {tiles.map(({ key, value, icon: Icon }) => (
          <Card key={key}>
            <CardContent className="flex items-center gap-3 p-4">
              <Icon className="h-5 w-5 text-primary" />
              <div>
                <p className="text-xs text-muted-foreground">{t(`app.announcements.stats.${key}`)}</p>
                <p className="text-xl font-semibold" data-testid={`announcements-stat-${key}`}>
                  {value}
                </p>
              </div>
            </CardContent>
          </Card>
        ))}
      </div>
    </>
  )
}
