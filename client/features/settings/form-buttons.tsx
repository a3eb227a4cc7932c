import { useTranslation } from 'react-i18next'
import { Plus } from 'lucide-react'
import { Button } from '../../ui/button'

/** Save (while editing) or Add, and Cancel while editing. */
export function FormButtons({
  editing,
  saving,
  onCancel,
}: {
  editing: boolean
  saving: boolean
  onCancel: () => void
}) {
  const { t } = useTranslation()
  return (
    <div className="flex gap-2">
      <Button type="submit" disabled={saving}>
        {editing ? (
          t('common.save')
        ) : (
          <>
            <Plus />
            {t('common.add')}
          </>
        )}
      </Button>
      {editing ? (
        <Button type="button" variant="ghost" onClick={onCancel}>
          {t('common.cancel')}
        </Button>
      ) : null}
    </div>
  )
}
