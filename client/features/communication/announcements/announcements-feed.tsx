import { Megaphone } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { Badge } from '../../../ui/badge'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { EmptyState } from '../../../ui/empty-state'
import { ListSkeleton } from '../../../ui/skeletons'
import { audienceLabel, publishedAt } from './announcement-model'
import { useAnnouncements } from './use-announcements'
import { formatDateTime } from '../../../data/values/format'

export interface AnnouncementsFeedProps {
  title?: string
}

/** Read-only list of what the school has published for the reader; the home pages show it. */
export function AnnouncementsFeed({ title }: AnnouncementsFeedProps) {
  const { t, i18n } = useTranslation()
  const { data, isLoading } = useAnnouncements()
  const list = data ?? []
  return (
    <Card>
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <Megaphone className="h-4 w-4" />
          {title ?? t('app.announcements.title')}
        </CardTitle>
      </CardHeader>
      <CardContent>
        {isLoading ? (
          <ListSkeleton rows={3} />
        ) : list.length === 0 ? (
          <EmptyState title={t('app.announcements.feed.emptyTitle')} hint={t('app.announcements.feed.emptyHint')} />
        ) : (
          <ul className="space-y-4" data-testid="announcements-feed">
            {list.map((a) => (
              <li key={a.id} className="space-y-1">
                <div className="flex flex-wrap items-center gap-2">
                  <span className="font-semibold">{a.title}</span>
                  <Badge variant="secondary">{a.category}</Badge>
                </div>
                <p className="whitespace-pre-line text-sm">{a.body}</p>
                <p className="text-xs text-muted-foreground">
                  {formatDateTime(publishedAt(a), i18n.language)} · {audienceLabel(a, a.classes?.name, t)}
                </p>
              </li>
            ))}
          </ul>
        )}
      </CardContent>
    </Card>
  )
}
