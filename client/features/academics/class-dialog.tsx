import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { DAY_NAMES, useSaveRecord, useTeachers } from '../../data/hooks/core-queries'
import type { Insert, Row } from '../../data/schema/database'
import { useProfile } from '../../data/hooks/profile'
import { FormDialog } from '../../ui/form-dialog'
import { Field, TextField } from '../../ui/form-field'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { TeacherItems } from './page-parts'
import { toHHMM } from './timetable-rules'

const NONE = 'none'

interface ClassDraft {
  name: string
  teacher: string
  room: string
  day: string
  start: string
  end: string
}

/** What the dialog edits of a class. */
type EditedClass = Pick<
  Row<'classes'>,
  'id' | 'name' | 'teacher_id' | 'room' | 'day_of_week' | 'start_time' | 'end_time'
>

function draftOf(klass: EditedClass | null): ClassDraft {
  if (!klass) return { name: '', teacher: NONE, room: '', day: NONE, start: '', end: '' }
  return {
    name: klass.name,
    teacher: klass.teacher_id || NONE,
    room: klass.room ?? '',
    day: String(klass.day_of_week ?? NONE),
    start: toHHMM(klass.start_time),
    end: toHHMM(klass.end_time),
  }
}

/** Add (klass null) or edit a class; `open` false hides it. */
export function ClassDialog({
  open,
  klass,
  onClose,
}: {
  open: boolean
  klass: EditedClass | null
  onClose: () => void
}) {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const { data: teachers } = useTeachers()
  const save = useSaveRecord('classes', [['classes']])
  const once = useSubmitOnce()
  const [draft, setDraft] = useState<ClassDraft>(() => draftOf(klass))
  const [shownFor, setShownFor] = useState<string | undefined>(undefined)
  // Refill the form whenever the dialog opens for another class (or for a new one).
  const openKey = open ? (klass?.id ?? 'new') : undefined
  if (openKey !== shownFor) {
    setShownFor(openKey)
    if (open) setDraft(draftOf(klass))
  }

  const submit = async () => {
    if (!profile?.school_id || !draft.name.trim()) return
    const values: Insert<'classes'> = {
      school_id: profile.school_id,
      name: draft.name.trim(),
      room: draft.room.trim() || null,
      teacher_id: draft.teacher === NONE ? null : draft.teacher,
      day_of_week: draft.day === NONE ? null : Number(draft.day),
      start_time: draft.start || null,
      end_time: draft.end || null,
    }
    await once.submit(async () => {
      await save.mutateAsync({ newId: once.newId(), id: klass?.id, values })
      toast.success(klass ? t('app.classes.toastUpdated') : t('app.classes.toastAdded'))
      onClose()
    }, t('app.classes.toastSaveError'))
  }

  return (
    <FormDialog
      open={open}
      onClose={onClose}
      title={klass ? t('app.classes.editDialogTitle') : t('app.classes.addDialogTitle')}
      onSubmit={() => void submit()}
      submitLabel={klass ? t('app.classes.saveChanges') : t('app.classes.addClass')}
      saving={once.pending}
    >
      <TextField
        id="class-name"
        label={t('app.classes.className')}
        required
        value={draft.name}
        onChange={(name) => setDraft({ ...draft, name })}
      />
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label={t('app.classes.homeroomTeacher')}>
          <Select value={draft.teacher} onValueChange={(teacher) => setDraft({ ...draft, teacher })}>
            <SelectTrigger aria-label={t('app.classes.homeroomTeacher')}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              <TeacherItems teachers={teachers} noneValue={NONE} noneLabel={t('app.classes.unassigned')} />
            </SelectContent>
          </Select>
        </Field>
        <TextField
          id="class-room"
          label={t('app.classes.room')}
          value={draft.room}
          onChange={(room) => setDraft({ ...draft, room })}
        />
        <Field label={t('app.classes.day')}>
          <Select value={draft.day} onValueChange={(day) => setDraft({ ...draft, day })}>
            <SelectTrigger aria-label={t('app.classes.day')}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              <SelectItem value={NONE}>{t('app.classes.noFixedDay')}</SelectItem>
              {DAY_NAMES.map((name, day) => (
                <SelectItem key={name} value={String(day)}>
                  {name}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </Field>
        <div className="grid grid-cols-2 gap-2">
          <TextField
            id="class-start"
            label={t('app.classes.start')}
            type="time"
            value={draft.start}
            onChange={(start) => setDraft({ ...draft, start })}
          />
          <TextField
            id="class-end"
            label={t('app.classes.end')}
            type="time"
            value={draft.end}
            onChange={(end) => setDraft({ ...draft, end })}
          />
        </div>
      </div>
    </FormDialog>
  )
}
