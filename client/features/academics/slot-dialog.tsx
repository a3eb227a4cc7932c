// The add/edit period dialog: day, subject, teacher, room and times, with the clash or save error.
import { useTranslation } from 'react-i18next'
import { CalendarDays } from 'lucide-react'
import { DAY_NAMES } from '../../data/hooks/core-queries'
import type { Row } from '../../data/schema/database'
import { FormDialog } from '../../ui/form-dialog'
import { Field, TextField } from '../../ui/form-field'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { TeacherItems } from './page-parts'
import { WEEK_ORDER, type SlotForm } from './timetable-rules'

const NONE = 'none'

interface Choices {
  subjects: readonly Pick<Row<'subjects'>, 'id' | 'name'>[]
  teachers: readonly Pick<Row<'teachers'>, 'id' | 'full_name'>[] | undefined
}

export function SlotDialog({
  form,
  error,
  saving,
  onClose,
  onSubmit,
  onChange,
  ...choices
}: {
  form: SlotForm | null
  error: string | null
  saving: boolean
  onClose: () => void
  onSubmit: () => void
  onChange: (patch: Partial<SlotForm>) => void
} & Choices) {
  const { t } = useTranslation()
  const title = form?.id ? t('app.timetable.editPeriodTitle') : t('app.timetable.addPeriodTitle')
  return (
    <FormDialog
      open={form !== null}
      onClose={onClose}
      title={
        <>
          <CalendarDays className="size-5" />
          {title}
        </>
      }
      onSubmit={onSubmit}
      submitLabel={
        saving
          ? t('app.timetable.saving')
          : form?.id
            ? t('app.timetable.saveChanges')
            : t('app.timetable.addPeriodTitle')
      }
      saving={saving}
      cancelLabel={t('common.cancel')}
    >
      {form ? (
        <>
          <SlotFields form={form} onChange={onChange} {...choices} />
          {error ? (
            <div
              role="alert"
              className="rounded-md border border-destructive/40 bg-destructive/10 p-3 text-sm text-destructive"
            >
              {error}
            </div>
          ) : null}
        </>
      ) : null}
    </FormDialog>
  )
}

function SlotFields({
  form,
  onChange,
  subjects,
  teachers,
}: { form: SlotForm; onChange: (patch: Partial<SlotForm>) => void } & Choices) {
  const { t } = useTranslation()
  return (
    <div className="grid gap-4 sm:grid-cols-2">
      <Field label={t('app.timetable.day')}>
        <Select value={String(form.day_of_week)} onValueChange={(value) => onChange({ day_of_week: Number(value) })}>
          <SelectTrigger aria-label={t('app.timetable.day')}>
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            {WEEK_ORDER.map((day) => (
              <SelectItem key={day} value={String(day)}>
                {DAY_NAMES[day]}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </Field>
      <Field label={t('app.timetable.subject')}>
        <Select
          value={form.subject_id ?? NONE}
          onValueChange={(value) => onChange({ subject_id: value === NONE ? null : value })}
        >
          <SelectTrigger aria-label={t('app.timetable.subject')}>
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            <SelectItem value={NONE}>{t('app.timetable.noSubject')}</SelectItem>
            {subjects.map((subject) => (
              <SelectItem key={subject.id} value={subject.id}>
                {subject.name}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
      </Field>
      <Field label={t('app.timetable.teacher')}>
        <Select
          value={form.teacher_id ?? NONE}
          onValueChange={(value) => onChange({ teacher_id: value === NONE ? null : value })}
        >
          <SelectTrigger aria-label={t('app.timetable.teacher')}>
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            <TeacherItems teachers={teachers} noneValue={NONE} noneLabel={t('app.timetable.unassigned')} />
          </SelectContent>
        </Select>
      </Field>
      <TextField
        id="slot-room"
        label={t('app.timetable.room')}
        placeholder={t('app.timetable.optional')}
        value={form.room}
        onChange={(room) => onChange({ room })}
      />
      <TextField
        id="slot-start"
        label={t('app.timetable.starts')}
        type="time"
        required
        value={form.start_time}
        onChange={(start_time) => onChange({ start_time })}
      />
      <TextField
        id="slot-end"
        label={t('app.timetable.ends')}
        type="time"
        required
        value={form.end_time}
        onChange={(end_time) => onChange({ end_time })}
      />
    </div>
  )
}
