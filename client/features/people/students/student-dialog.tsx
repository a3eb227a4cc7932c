import type { FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { Button } from '../../../ui/button'
import { Dialog, DialogContent, DialogHeader, DialogTitle } from '../../../ui/dialog'
import { Input } from '../../../ui/input'
import { Label } from '../../../ui/label'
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
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault()
    onSubmit()
  }
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="sm:max-w-2xl">
        <DialogHeader>
          <DialogTitle>{editing ? t('students.edit') : t('students.add')}</DialogTitle>
        </DialogHeader>
        <form onSubmit={submit} className="grid gap-4 sm:grid-cols-2">
          {TEXT_FIELDS.map(([key, label, type]) => (
            <div key={key} className="space-y-2">
              <Label htmlFor={`student-${key}`}>{t(label)}</Label>
              <Input id={`student-${key}`} type={type} required value={form[key]} onChange={(e) => set(key, e.target.value)} />
            </div>
          ))}
          <div className="space-y-2">
            <Label htmlFor="student-grade_level">{t('students.grade')}</Label>
            <Input
              id="student-grade_level"
              placeholder={t('app.students.gradePlaceholder')}
              value={form.grade_level}
              onChange={(e) => set('grade_level', e.target.value)}
            />
          </div>
          <div className="space-y-2">
            <Label htmlFor="student-status">{t('students.status')}</Label>
            <Select value={form.status} onValueChange={(value) => set('status', value)}>
              <SelectTrigger id="student-status">
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                <SelectItem value="active">{t('students.active')}</SelectItem>
                <SelectItem value="inactive">{t('students.inactive')}</SelectItem>
              </SelectContent>
            </Select>
          </div>
          {CONTACT_FIELDS.map(([key, label, type]) => (
            <div key={key} className="space-y-2">
              <Label htmlFor={`student-${key}`}>{t(label)}</Label>
              <Input id={`student-${key}`} type={type} value={form[key]} onChange={(e) => set(key, e.target.value)} />
            </div>
          ))}
          <div className="flex justify-end sm:col-span-2">
            <Button type="submit" disabled={saving}>
              {editing ? t('common.save') : t('students.add')}
            </Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  )
}
