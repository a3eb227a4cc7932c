import { useTranslation } from 'react-i18next'
import type { CheckMessage } from './marks-checks'

/** A field check's message in the user's language, or null when the field passed. */
export function useCheckText() {
  const { t } = useTranslation()
  return (message: CheckMessage | null | undefined) => (message ? t(message.key, message.values ?? {}) : null)
}
