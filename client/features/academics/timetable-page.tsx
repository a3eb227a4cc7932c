import { useTranslation } from 'react-i18next'
import type { DataRecord } from '../../data/store/mirror-query'
import { EmptyState } from '../../ui/empty-state'
import { PageSkeleton } from '../../ui/skeletons'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { PageHeading } from './page-parts'
import { SlotDialog } from './slot-dialog'
import { TimetableWeek } from './timetable-week'
import { useSlotEditor } from './use-slot-editor'
import { useTimetablePage } from './use-timetable-page'

export function TimetablePage() {
  const { t } = useTranslation()
  const page = useTimetablePage()
  const editor = useSlotEditor({ slots: page.slots, classId: page.classId, currentTerm: page.currentTerm })

  if (page.loading) return <PageSkeleton />
  if (!page.isAdmin)
    return <EmptyState title={t('app.timetable.adminOnlyTitle')} hint={t('app.timetable.adminOnlyHint')} />

  const periodCount = t('app.timetable.periodsScheduled', { count: page.classSlots.length })
  const hasClasses = page.classes.length > 0
  return (
    <div className="space-y-6">
      {editor.confirmDialog}
      <PageHeading
        eyebrow={t('app.timetable.eyebrow')}
        title={t('app.timetable.title')}
        summary={page.currentTerm ? `${periodCount} · ${String(page.currentTerm.name)}` : periodCount}
        actions={
          hasClasses ? <ClassPicker classes={page.classes} classId={page.classId} onChoose={page.chooseClass} /> : null
        }
      />
      {hasClasses ? (
        <TimetableWeek
          classSlots={page.classSlots}
          onAdd={editor.openAdd}
          onEdit={editor.openEdit}
          onRemove={editor.remove}
        />
      ) : (
        <EmptyState title={t('app.timetable.noClassesTitle')} hint={t('app.timetable.noClassesHint')} />
      )}
      <SlotDialog
        form={editor.form}
        error={editor.error}
        saving={editor.saving}
        onClose={editor.close}
        onSubmit={editor.submit}
        onChange={editor.update}
        subjects={page.subjects}
        teachers={page.teachers}
      />
    </div>
  )
}

function ClassPicker({
  classes,
  classId,
  onChoose,
}: {
  classes: readonly DataRecord[]
  classId: string | null
  onChoose: (classId: string) => void
}) {
  const { t } = useTranslation()
  return (
    <Select value={classId ?? undefined} onValueChange={onChoose}>
      <SelectTrigger className="w-56" aria-label={t('app.timetable.chooseClass')}>
        <SelectValue placeholder={t('app.timetable.chooseClass')} />
      </SelectTrigger>
      <SelectContent>
        {classes.map((klass) => (
          <SelectItem key={String(klass.id)} value={String(klass.id)}>
            {String(klass.name)}
          </SelectItem>
        ))}
      </SelectContent>
    </Select>
  )
}

export const component = TimetablePage
