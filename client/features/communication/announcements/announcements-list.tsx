import { useTranslation } from 'react-i18next'
import { Pencil, Trash2 } from 'lucide-react'
import { formatDateTime } from '../../../data/values/format'
import { Badge } from '../../../ui/badge'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { EmptyState } from '../../../ui/empty-state'
import { audienceLabel, canManage, publishedAt } from './announcement-model'
import type { Announcement } from './announcement-model'

export interface AnnouncementsListProps {
  shown: readonly Announcement[]
  /** Whether the school has any announcement at all, to tell "none yet" from "none match". */
  anyAtAll: boolean
  profileId: string | undefined
  onEdit: (announcement: Announcement) => void
  onDelete: (announcement: Announcement) => void
}

/** The published announcements that pass the filters; their authors may edit or delete them. */
export function AnnouncementsList({ shown, anyAtAll, profileId, onEdit, onDelete }: AnnouncementsListProps) {
  const { t, i18n } = useTranslation()
  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.announcements.publishedTitle')}</CardTitle>
      </CardHeader>
      <CardContent>
        {shown.length === 0 ? (
          !anyAtAll ? (
            <EmptyState title={t('app.announcements.list.emptyTitle')} hint={t('app.announcements.list.emptyHint')} />
          ) : (
            <EmptyState
              title={t('app.announcements.list.noMatchTitle')}
              hint={t('app.announcements.list.noMatchHint')}
            />
          )
        ) : (
          <ul className="divide-y" data-testid="announcements-list">
            {shown.map((a) => (
              <li key={a.id} className="flex gap-4 py-4">
                <div className="min-w-0 flex-1 space-y-2">
                  <p className="font-semibold">{a.title}</p>
                  <p className="whitespace-pre-line text-sm">{a.body}</p>
                  <div className="flex flex-wrap items-center gap-2 text-xs text-muted-foreground">
                    <Badge variant={a.category === 'urgent' ? 'destructive' : 'secondary'}>
                      {t(`app.announcements.categories.${a.category}`, { defaultValue: a.category })}
                    </Badge>
                    <Badge variant="outline">{audienceLabel(a, a.classes?.name, t)}</Badge>
                    <span>{formatDateTime(publishedAt(a), i18n.language)}</span>
                  </div>
                </div>
                {canManage(a, profileId) ? (
                  <div className="flex shrink-0 gap-1">
                    <Button
                      variant="ghost"
                      size="icon"
                      aria-label={t('app.announcements.form.editTitle')}
                      onClick={() => onEdit(a)}
                    >
                      <Pencil className="h-4 w-4" />
                    </Button>
                    <Button variant="ghost" size="icon" aria-label={t('common.delete')} onClick={() => onDelete(a)}>
                      <Trash2 className="h-4 w-4" />
                    </Button>
                  </div>
                ) : null}
              </li>
            ))}
          </ul>
        )}
      </CardContent>
    </Card>
  )
}
