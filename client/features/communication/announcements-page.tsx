import { AnnouncementDialog } from './announcements/announcement-dialog'
import { AnnouncementsFilters } from './announcements/announcements-filters'
import { AnnouncementsHeader } from './announcements/announcements-header'
import { AnnouncementsList } from './announcements/announcements-list'
import { useAnnouncementsPage } from './announcements/use-announcements-page'

export function AnnouncementsPage() {
  const page = useAnnouncementsPage()
  const { editor } = page
  return (
    <div className="space-y-6">
      {page.confirmDialog}
      <AnnouncementsHeader counts={page.counts} onNew={editor.openNew} />
      <AnnouncementsFilters filters={page.filters} />
      <AnnouncementDialog
        open={editor.open}
        onOpenChange={editor.setOpen}
        form={editor.form}
        onChange={editor.setForm}
        onSubmit={editor.submit}
        saving={editor.saving}
      />
      <AnnouncementsList
        shown={page.shown}
        anyAtAll={page.all.length > 0}
        profileId={page.profileId}
        onEdit={editor.openEdit}
        onDelete={page.askDelete}
      />
    </div>
  )
}

export const component = AnnouncementsPage
