import { useTranslation } from 'react-i18next'
import { FormDialog } from '../../../ui/form-dialog'
import { TextField } from '../../../ui/form-field'
import type { TeacherForm } from './teacher-model'

export interface TeacherDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  editing: boolean
  form: TeacherForm
  onChange: (form: TeacherForm) => void
  onSubmit: () => void
  saving: boolean
}

export function TeacherDialog({ open, onOpenChange, editing, form, onChange, onSubmit, saving }: TeacherDialogProps) {
  const { t } = useTranslation()
  const set = (key: keyof TeacherForm, value: string) => onChange({ ...form, [key]: value })
  return (
    <FormDialog
      open={open}
      onClose={() => onOpenChange(false)}
      title={editing ? t('app.teachers.editTeacher') : t('app.teachers.add')}
      className="sm:max-w-xl"
      onSubmit={onSubmit}
      submitLabel={editing ? t('common.save') : t('app.teachers.add')}
      saving={saving}
    >
      <div className="grid gap-4 sm:grid-cols-2">
        <TextField
          id="teacher-full_name"
          label={t('app.teachers.fullName')}
          className="sm:col-span-2"
          required
          value={form.full_name}
          onChange={(value) => set('full_name', value)}
        />
        <TextField
          id="teacher-subject"
          label={t('app.teachers.subject')}
          value={form.subject}
          onChange={(value) => set('subject', value)}
        />
        <TextField
          id="teacher-phone"
          label={t('app.teachers.phone')}
          type="tel"
          value={form.phone}
          onChange={(value) => set('phone', value)}
        />
        <TextField
          id="teacher-email"
          label={t('app.teachers.email')}
          className="sm:col-span-2"
          type="email"
          value={form.email}
          onChange={(value) => set('email', value)}
        />
      </div>
    </FormDialog>
  )
}
