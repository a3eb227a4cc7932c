import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { Upload } from 'lucide-react'
import { Button } from '../../../ui/button'
import { Dialog, DialogContent, DialogHeader, DialogTitle } from '../../../ui/dialog'
import { Input } from '../../../ui/input'
import { Label } from '../../../ui/label'
import { Textarea } from '../../../ui/textarea'
import { toast } from '../../../ui/toaster'
import { useSubmitOnce } from '../../../ui/use-submit-once'
import { useUploadResource } from './library-hooks'
import { resourceFormError } from './library-model'
import type { ResourceForm } from './library-model'

const EMPTY: ResourceForm = { title: '', description: '', subject: '', gradeLevel: '' }

export interface AddResourceDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  onDone: () => void
}

export function AddResourceDialog({ open, onOpenChange, onDone }: AddResourceDialogProps) {
  const { t } = useTranslation()
  const upload = useUploadResource()
  const once = useSubmitOnce()
  const [form, setForm] = useState<ResourceForm>(EMPTY)
  const [file, setFile] = useState<File | null>(null)
  const set = (patch: Partial<ResourceForm>) => setForm({ ...form, ...patch })

  const submit = () => {
    if (resourceFormError(form, file) || !file) {
      toast.error(t('app.library.toast.titleAndFileRequired'))
      return
    }
    void once.submit(async () => {
      await upload.mutateAsync({ ...form, file, newId: once.newId() })
      toast.success(t('app.library.toast.added'))
      setForm(EMPTY)
      setFile(null)
      onDone()
    })
  }

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{t('app.library.dialogTitle')}</DialogTitle>
        </DialogHeader>
        <form
          className="space-y-4"
          onSubmit={(event) => {
            event.preventDefault()
            submit()
          }}
        >
          <div className="space-y-1">
            <Label htmlFor="resource-title">{t('app.library.form.title')}</Label>
            <Input id="resource-title" value={form.title} onChange={(e) => set({ title: e.target.value })} />
          </div>
          <div className="grid gap-4 sm:grid-cols-2">
            <div className="space-y-1">
              <Label htmlFor="resource-subject">{t('app.library.form.subject')}</Label>
              <Input id="resource-subject" value={form.subject} onChange={(e) => set({ subject: e.target.value })} />
            </div>
            <div className="space-y-1">
              <Label htmlFor="resource-grade">{t('app.library.form.grade')}</Label>
              <Input
                id="resource-grade"
                value={form.gradeLevel}
                placeholder={t('app.library.form.gradePlaceholder')}
                onChange={(e) => set({ gradeLevel: e.target.value })}
              />
            </div>
          </div>
          <div className="space-y-1">
            <Label htmlFor="resource-description">{t('app.library.form.description')}</Label>
            <Textarea
              id="resource-description"
              value={form.description}
              onChange={(e) => set({ description: e.target.value })}
            />
          </div>
          <div className="space-y-1">
            <Label htmlFor="resource-file">{t('app.library.form.file')}</Label>
            <label
              htmlFor="resource-file"
              className="flex cursor-pointer items-center gap-3 rounded-lg border border-dashed px-4 py-6 text-sm text-muted-foreground hover:bg-muted"
            >
              <Upload className="h-5 w-5" />
              <span className="truncate">{file ? file.name : t('app.library.form.chooseFile')}</span>
              <input
                id="resource-file"
                type="file"
                className="sr-only"
                onChange={(e) => setFile(e.target.files?.[0] ?? null)}
              />
            </label>
          </div>
          <Button type="submit" className="w-full" disabled={once.pending}>
            {once.pending ? t('app.library.form.uploading') : t('app.library.addResource')}
          </Button>
        </form>
      </DialogContent>
    </Dialog>
  )
}
