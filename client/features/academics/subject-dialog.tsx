import { useTranslation } from 'react-i18next'
import { FormDialog } from '../../ui/form-dialog'
import { TextField } from '../../ui/form-field'
import type { SubjectDraft } from './subject-draft'

/** Add (a draft without id) or edit a subject; a null draft closes the form. */
export function SubjectDialog({
  draft,
  onChange,
  onClose,
  onSubmit,
  saving,
}: {
  draft: SubjectDraft | null
  onChange: (draft: SubjectDraft) => void
  onClose: () => void
  onSubmit: () => void
  saving: boolean
}) {
  const { t } = useTranslation()
  return (
    <FormDialog
      open={draft !== null}
      onClose={onClose}
      title={draft?.id ? t('app.subjects.editDialogTitle') : t('app.subjects.addDialogTitle')}
      onSubmit={onSubmit}
      submitLabel={draft?.id ? t('app.subjects.saveChanges') : t('app.subjects.addSubject')}
      saving={saving}
    >
      {draft ? (
        <>
          <TextField
            id="subject-name"
            label={t('app.subjects.name')}
            required
            placeholder={t('app.subjects.namePlaceholder')}
            value={draft.name}
            onChange={(name) => onChange({ ...draft, name })}
          />
          <div className="grid gap-4 sm:grid-cols-2">
            <TextField
              id="subject-code"
              label={t('app.subjects.code')}
              placeholder={t('app.subjects.codePlaceholder')}
              value={draft.code}
              onChange={(code) => onChange({ ...draft, code })}
            />
            <TextField
              id="subject-coefficient"
              label={t('app.subjects.coefficient')}
              type="number"
              min={0}
              step={0.5}
              value={draft.coefficient}
              onChange={(coefficient) => onChange({ ...draft, coefficient })}
            />
          </div>
        </>
      ) : null}
    </FormDialog>
  )
}
