import type { FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { Button } from '../../../ui/button'
import { Dialog, DialogContent, DialogHeader, DialogTitle } from '../../../ui/dialog'
import { Input } from '../../../ui/input'
import { Label } from '../../../ui/label'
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
  const submit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault()
    onSubmit()
  }
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="sm:max-w-xl">
        <DialogHeader>
          <DialogTitle>{editing ? t('app.teachers.editTeacher') : t('app.teachers.add')}</DialogTitle>
        </DialogHeader>
        <form onSubmit={submit} className="grid gap-4 sm:grid-cols-2">
          <div className="space-y-2 sm:col-span-2">
            <Label htmlFor="teacher-full_name">{t('app.teachers.fullName')}</Label>
            <Input
              id="teacher-full_name"
              required
              value={form.full_name}
              onChange={(e) => set('full_name', e.target.value)}
            />
          </div>
          <div className="space-y-2">
            <Label htmlFor="teacher-subject">{t('app.teachers.subject')}</Label>
            <Input id="teacher-subject" value={form.subject} onChange={(e) => set('subject', e.target.value)} />
          </div>
          <div className="space-y-2">
            <Label htmlFor="teacher-phone">{t('app.teachers.phone')}</Label>
            <Input id="teacher-phone" type="tel" value={form.phone} onChange={(e) => set('phone', e.target.value)} />
          </div>
          <div className="space-y-2 sm:col-span-2">
            <Label htmlFor="teacher-email">{t('app.teachers.email')}</Label>
            <Input id="teacher-email" type="email" value={form.email} onChange={(e) => set('email', e.target.value)} />
          </div>
          <div className="flex justify-end sm:col-span-2">
            <Button type="submit" disabled={saving}>
              {editing ? t('common.save') : t('app.teachers.add')}
            </Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  )
}
