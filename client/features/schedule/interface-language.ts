import { useTranslation } from 'react-i18next'
import { DEFAULT_LANGUAGE, isLanguage, type Language } from '../../i18n/languages'

/** The interface language ("en" or "fr") for date formatting. */
export function useInterfaceLanguage(): Language {
  const { i18n } = useTranslation()
  const code = i18n.language?.slice(0, 2)
  return isLanguage(code) ? code : DEFAULT_LANGUAGE
}
