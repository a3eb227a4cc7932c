import { useTranslation } from 'react-i18next'
import { useClasses } from '../../../data/hooks/core-queries'
import { FormDialog } from '../../../ui/form-dialog'
import { Field, TextField } from '../../../ui/form-field'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../../ui/select'
import { Textarea } from '../../../ui/textarea'
import { AUDIENCE_LABEL_KEYS, AUDIENCES, CATEGORIES, TARGET_ROLES } from './announcement-model'
import type { AnnouncementAudience, AnnouncementCategory, AnnouncementForm, TargetRole } from './announcement-model'

export interface AnnouncementDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  form: AnnouncementForm
  onChange: (form: AnnouncementForm) => void
  onSubmit: () => void
  saving: boolean
}

export function AnnouncementDialog({ open, onOpenChange, form, onChange, onSubmit, saving }: AnnouncementDialogProps) {
  const { t } = useTranslation()
  const { data: classes = [] } = useClasses()
  const set = (patch: Partial<AnnouncementForm>) => onChange({ ...form, ...patch })
  return (
    <FormDialog
      open={open}
      onClose={() => onOpenChange(false)}
      title={t(form.id ? 'app.announcements.form.editTitle' : 'app.announcements.form.newTitle')}
      onSubmit={onSubmit}
      submitLabel={t(form.id ? 'app.announcements.form.saveChanges' : 'app.announcements.form.publish')}
      saving={saving}
      cancelLabel={t('app.announcements.form.cancel')}
    >
      <TextField
        id="announcement-title"
        label={t('app.announcements.form.titleLabel')}
        value={form.title}
        placeholder={t('app.announcements.form.titlePlaceholder')}
        onChange={(title) => set({ title })}
      />
      <div className="grid gap-4 sm:grid-cols-2">
        <Field label={t('app.announcements.form.audienceLabel')}>
          <Select value={form.scope} onValueChange={(value) => set({ scope: value as AnnouncementAudience })}>
            <SelectTrigger aria-label={t('app.announcements.form.audienceLabel')}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              {AUDIENCES.map((audience) => (
                <SelectItem key={audience} value={audience}>
                  {t(AUDIENCE_LABEL_KEYS[audience])}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </Field>
        <Field label={t('app.announcements.form.categoryLabel')}>
          <Select value={form.category} onValueChange={(value) => set({ category: value as AnnouncementCategory })}>
            <SelectTrigger aria-label={t('app.announcements.form.categoryLabel')}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              {CATEGORIES.map((category) => (
                <SelectItem key={category} value={category}>
                  {t(`app.announcements.categories.${category}`)}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </Field>
      </div>
      {form.scope === 'class' ? (
        <Field label={t('app.announcements.form.classLabel')}>
          <Select value={form.class_id} onValueChange={(value) => set({ class_id: value })}>
            <SelectTrigger aria-label={t('app.announcements.form.classLabel')}>
              <SelectValue placeholder={t('app.announcements.form.selectClass')} />
            </SelectTrigger>
            <SelectContent>
              {classes.map((klass) => (
                <SelectItem key={klass.id} value={klass.id}>
                  {klass.name}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </Field>
      ) : null}
      {form.scope === 'role' ? (
        <Field label={t('app.announcements.form.groupLabel')}>
          <Select value={form.target_role} onValueChange={(value) => set({ target_role: value as TargetRole })}>
            <SelectTrigger aria-label={t('app.announcements.form.groupLabel')}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent>
              {TARGET_ROLES.map((role) => (
                <SelectItem key={role} value={role}>
                  {t(`app.announcements.targetRoles.${role}`)}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
        </Field>
      ) : null}
      <Field htmlFor="announcement-body" label={t('app.announcements.form.messageLabel')}>
        <Textarea
          id="announcement-body"
          rows={4}
          value={form.body}
          onChange={(event) => set({ body: event.target.value })}
        />
      </Field>
    </FormDialog>
  )
}
