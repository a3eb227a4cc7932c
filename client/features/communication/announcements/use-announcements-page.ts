import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { errorText } from '../../../core/error-text'
import { useProfile } from '../../../data/hooks/profile'
import { useTableDelete, useTableSave } from '../../../data/hooks/table-hooks'
import { useConfirm } from '../../../ui/confirm-dialog'
import { toast } from '../../../ui/toaster'
import { useSubmitOnce } from '../../../ui/use-submit-once'
import {
  EMPTY_FORM,
  announcementCounts,
  announcementValues,
  filterAnnouncements,
  formFromAnnouncement,
} from './announcement-model'
import type { Announcement, AnnouncementForm } from './announcement-model'
import { useAnnouncements } from './use-announcements'

/** The announcements page's list, filters, counts and the publish, edit and delete actions. */
export function useAnnouncementsPage() {
  const { t } = useTranslation()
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

  const openNew = () => {
    setForm(EMPTY_FORM)
    setOpen(true)
  }

  const openEdit = (announcement: Announcement) => {
    setForm(formFromAnnouncement(announcement))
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

  const askDelete = (announcement: Announcement) =>
    void confirm({
      title: t('common.confirm.title', { name: announcement.title }),
      body: t('common.confirm.cannotUndo'),
    }).then((yes) =>
      yes ? remove.mutate(announcement.id, { onError: (error) => toast.error(errorText(error)) }) : undefined,
    )

  return {
    profileId: profile?.id,
    all,
    shown: filterAnnouncements(all, { search, category, audience }),
    counts: announcementCounts(all, Date.now()),
    filters: { search, setSearch, category, setCategory, audience, setAudience },
    editor: { form, setForm, open, setOpen, openNew, openEdit, submit, saving: once.pending },
    askDelete,
    confirmDialog: dialog,
  }
}

export type AnnouncementFilters = ReturnType<typeof useAnnouncementsPage>['filters']
