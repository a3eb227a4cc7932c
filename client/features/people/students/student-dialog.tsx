import { useTranslation } from 'react-i18next'
import { FormDialog } from '../../../ui/form-dialog'
import { Field, TextField } from '../../../ui/form-field'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../../ui/select'
import type { StudentForm } from './student-model'

export interface StudentDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  editing: boolean
  form: StudentForm
  onChange: (form: StudentForm) => void
  onSubmit: () => void
  saving: boolean
}

const TEXT_FIELDS = [
  ['first_name', 'students.firstName', 'text'],
  ['last_name', 'students.lastName', 'text'],
] as const

const CONTACT_FIELDS = [
  ['email', 'students.email', 'email'],
  ['phone', 'students.phone', 'tel'],
  ['guardian_name', 'students.guardian', 'text'],
  ['guardian_phone', 'students.guardianPhone', 'tel'],
] as const

export function StudentDialog({ open, onOpenChange, editing, form, onChange, onSubmit, saving }: StudentDialogProps) {
  const { t } = useTranslation()
  const set = (key: keyof StudentForm, value: string) => onChange({ ...form, [key]: value })
  return (
    <FormDialog
      open={open}
      onClose={() => onOpenChange(false)}
      title={editing ? t('students.edit') : t('students.add')}
      className="sm:max-w-2xl"
      onSubmit={onSubmit}
      submitLabel={editing ? t('common.save') : t('students.add')}
      saving={saving}
    >
      <div className="grid gap-4 sm:grid-cols-2">
        {TEXT_FIELDS.map(([key, label, type]) => (
          <TextField
            key={key}
            id={`student-${key}`}
            label={t(label)}
            type={type}
            required
            value={form[key]}
            onChange={(value) => set(key, value)}
          />
        ))}
        <TextField
          id="student-grade_level"
          label={t('students.grade')}
          placeholder={t('app.students.gradePlaceholder')}
          value={form.grade_level}
          onChange={(value) => set('grade_level', value)}
        />
        <Field htmlFor="student-status" label={t('students.status')}>
          <Select value={form.status} onValueChange={(value) => set('status', value)}>
            <SelectTrigger id="student-status">
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              <SelectItem value="active">{t('students.active')}</SelectItem>
              <SelectItem value="inactive">{t('students.inactive')}</SelectItem>
            </SelectContent>
          </Select>
        </Field>
        {CONTACT_FIELDS.map(([key, label, type]) => (
          <TextField
            key={key}
            id={`student-${key}`}
            label={t(label)}
            type={type}
            value={form[key]}
            onChange={(value) => set(key, value)}
          />
        ))}
      </div>
    </FormDialog>
  )
}
