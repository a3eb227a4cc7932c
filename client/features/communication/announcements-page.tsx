import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { AlertTriangle, CalendarDays, Megaphone, Pencil, Plus, Search, Trash2, Users } from 'lucide-react'
import { errorText } from '../../core/error-text'
import { useProfile } from '../../data/hooks/profile'
import { useTableDelete, useTableSave } from '../../data/hooks/table-hooks'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { EmptyState } from '../../ui/empty-state'
import { Input } from '../../ui/input'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { AnnouncementDialog } from './announcements/announcement-dialog'
import {
  AUDIENCE_LABEL_KEYS,
  AUDIENCES,
  CATEGORIES,
  EMPTY_FORM,
  announcementCounts,
  announcementValues,
  publishedAt,
  audienceLabel,
  canManage,
  filterAnnouncements,
  formFromAnnouncement,
} from './announcements/announcement-model'
import type { AnnouncementForm } from './announcements/announcement-model'
import { useAnnouncements } from './announcements/use-announcements'
import { formatDateTime } from '../../data/values/format'
import { useConfirm } from '../../ui/confirm-dialog'

export function AnnouncementsPage() {
  const { t, i18n } = useTranslation()
  const { data: profile } = useProfile()
  const { data } = useAnnouncements()
  const all = useMemo(() => data ?? [], [data])
  const save = useTableSave('announcements')
  const once = useSubmitOnce()
  const remove = useTableDelete('announcements')
  const { confirm, dialog } = useConfirm()
  const [form, setForm] = useState<AnnouncementForm>(EMPTY_FORM)
  const [open, setOpen] = useState(false)
  const [search, setSearch] = useState('')
  const [category, setCategory] = useState('all')
  const [audience, setAudience] = useState('all')

  const counts = announcementCounts(all, Date.now())
  const shown = filterAnnouncements(all, { search, category, audience })

  const openNew = () => {
    setForm(EMPTY_FORM)
    setOpen(true)
  }

  const submit = () => {
    const check = announcementValues(form, profile?.school_id, profile?.id)
    if (check.kind === 'ignore') return
    if (check.kind === 'pickClass') {
      toast.error(t('app.announcements.pickClass'))
      return
    }
    const editing = Boolean(form.id)
    void once.submit(async () => {
      await save.mutateAsync({ id: form.id, newId: once.newId(), values: check.values })
      setForm(EMPTY_FORM)
      setOpen(false)
      toast.success(t(editing ? 'app.announcements.updated' : 'app.announcements.published'))
    })
  }

  const tiles = [
    { key: 'published', value: counts.published, icon: Megaphone },
    { key: 'thisWeek', value: counts.thisWeek, icon: CalendarDays },
    { key: 'classSpecific', value: counts.classSpecific, icon: Users },
    { key: 'urgentNotices', value: counts.urgent, icon: AlertTriangle },
  ] as const

  return (
    <div className="space-y-6">
      {dialog}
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
        <Button onClick={openNew}>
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

      <div className="flex flex-col gap-3 sm:flex-row">
        <div className="relative flex-1">
          <Search className="absolute left-3 top-2.5 h-4 w-4 text-muted-foreground" />
          <Input
            className="pl-9"
            value={search}
            placeholder={t('app.announcements.searchPlaceholder')}
            onChange={(event) => setSearch(event.target.value)}
          />
        </div>
        <Select value={category} onValueChange={setCategory}>
          <SelectTrigger className="sm:w-48" aria-label={t('app.announcements.filters.category')}>
            <SelectValue placeholder={t('app.announcements.filters.category')} />
          </SelectTrigger>
          <SelectContent>
            <SelectItem value="all">{t('app.announcements.filters.allCategories')}</SelectItem>
            {CATEGORIES.map((c) => (
              <SelectItem key={c} value={c}>
                {t(`app.announcements.categories.${c}`)}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        <Select value={audience} onValueChange={setAudience}>
          <SelectTrigger className="sm:w-48" aria-label={t('app.announcements.filters.audience')}>
            <SelectValue placeholder={t('app.announcements.filters.audience')} />
          </SelectTrigger>
          <SelectContent>
            <SelectItem value="all">{t('app.announcements.filters.allAudiences')}</SelectItem>
            {AUDIENCES.map((a) => (
              <SelectItem key={a} value={a}>
                {t(AUDIENCE_LABEL_KEYS[a])}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </div>

      <AnnouncementDialog
        open={open}
        onOpenChange={setOpen}
        form={form}
        onChange={setForm}
        onSubmit={submit}
        saving={once.pending}
      />

      <Card>
        <CardHeader>
          <CardTitle>{t('app.announcements.publishedTitle')}</CardTitle>
        </CardHeader>
        <CardContent>
          {shown.length === 0 ? (
            all.length === 0 ? (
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
                  {canManage(a, profile?.id) ? (
                    <div className="flex shrink-0 gap-1">
                      <Button
                        variant="ghost"
                        size="icon"
                        aria-label={t('app.announcements.form.editTitle')}
                        onClick={() => {
                          setForm(formFromAnnouncement(a))
                          setOpen(true)
                        }}
                      >
                        <Pencil className="h-4 w-4" />
                      </Button>
                      <Button
                        variant="ghost"
                        size="icon"
                        aria-label={t('common.delete')}
                        onClick={() =>
                          void confirm({
                            title: t('common.confirm.title', { name: a.title }),
                            body: t('common.confirm.cannotUndo'),
                          }).then((yes) =>
                            yes
                              ? remove.mutate(a.id, { onError: (error) => toast.error(errorText(error)) })
                              : undefined,
                          )
                        }
                      >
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
    </div>
  )
}

export const component = AnnouncementsPage
