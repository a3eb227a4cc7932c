import i18n, { type InitOptions } from 'i18next'
import { initReactI18next } from 'react-i18next'
import en from './en.json'
import fr from './fr.json'
import { DEFAULT_LANGUAGE } from './languages'
import { storeLanguage } from './stored-language'

/** The engine's settings; both catalogues are bundled, nothing is fetched. */
export const i18nOptions: InitOptions = {
  resources: {
    en: { translation: en },
    fr: { translation: fr },
  },
  lng: DEFAULT_LANGUAGE,
  fallbackLng: DEFAULT_LANGUAGE,
  interpolation: { escapeValue: false },
  // A placeholder whose value the caller did not pass shows as empty text, never as
  // the raw "{{name}}" (the engine keeps it by default).
  missingInterpolationHandler: () => '',
  react: { useSuspense: false },
}

/** Resolves once the one translation instance of the page is ready. */
export const i18nReady: Promise<unknown> = i18n.isInitialized
  ? Promise.resolve()
  : i18n.use(initReactI18next).init(i18nOptions)

/** Persists the language and switches every translated component to it without a reload. */
export function setLanguage(code: string): void {
  storeLanguage(code)
  void i18n.changeLanguage(code)
}

export { i18n }
export { detectLanguage } from './stored-language'
export { SUPPORTED_LANGUAGES, type Language } from './languages'
