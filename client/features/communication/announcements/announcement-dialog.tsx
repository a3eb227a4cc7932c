import { useTranslation } from 'react-i18next'
import { useClasses } from '../../../data/core-queries'
import { Button } from '../../../ui/button'
import { Dialog, DialogContent, DialogFooter, DialogHeader, DialogTitle } from '../../../ui/dialog'
import { Input } from '../../../ui/input'
import { Label } from '../../../ui/label'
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
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{t(form.id ? 'app.announcements.form.editTitle' : 'app.announcements.form.newTitle')}</DialogTitle>
        </DialogHeader>
        <form
          className="space-y-4"
          onSubmit={(event) => {
            event.preventDefault()
            onSubmit()
          }}
        >
          <div className="space-y-2">
            <Label htmlFor="announcement-title">{t('app.announcements.form.titleLabel')}</Label>
            <Input
              id="announcement-title"
              value={form.title}
              placeholder={t('app.announcements.form.titlePlaceholder')}
              onChange={(event) => set({ title: event.target.value })}
            />
          </div>
          <div className="grid gap-4 sm:grid-cols-2">
            <div className="space-y-2">
              <Label>{t('app.announcements.form.audienceLabel')}</Label>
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
            </div>
            <div className="space-y-2">
              <Label>{t('app.announcements.form.categoryLabel')}</Label>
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
            </div>
          </div>
          {form.scope === 'class' ? (
            <div className="space-y-2">
              <Label>{t('app.announcements.form.classLabel')}</Label>
              <Select value={form.class_id} onValueChange={(value) => set({ class_id: value })}>
                <SelectTrigger aria-label={t('app.announcements.form.classLabel')}>
                  <SelectValue placeholder={t('app.announcements.form.selectClass')} />
                </SelectTrigger>
                <SelectContent>
                  {classes.map((klass) => (
                    <SelectItem key={String(klass.id)} value={String(klass.id)}>
                      {String(klass.name ?? '')}
                    </SelectItem>
                  ))}
                </SelectContent>
              </Select>
            </div>
          ) : null}
          {form.scope === 'role' ? (
            <div className="space-y-2">
              <Label>{t('app.announcements.form.groupLabel')}</Label>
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
            </div>
          ) : null}
          <div className="space-y-2">
            <Label htmlFor="announcement-body">{t('app.announcements.form.messageLabel')}</Label>
            <Textarea id="announcement-body" rows={4} value={form.body} onChange={(event) => set({ body: event.target.value })} />
          </div>
          <DialogFooter className="gap-2">
            <Button type="button" variant="outline" onClick={() => onOpenChange(false)}>
              {t('app.announcements.form.cancel')}
            </Button>
            <Button type="submit" disabled={saving}>
              {t(form.id ? 'app.announcements.form.saveChanges' : 'app.announcements.form.publish')}
            </Button>
          </DialogFooter>
        </form>
      </DialogContent>
    </Dialog>
  )
}
