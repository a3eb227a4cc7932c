import { detectLanguage, i18n, i18nReady } from '../../i18n/i18n'

/** Before every navigation: the stored language is in use before the page renders. */
export async function applyStoredLanguage(): Promise<void> {
  await i18nReady
  const language = detectLanguage()
  if (language !== i18n.resolvedLanguage) await i18n.changeLanguage(language)
}

/** Once the page has mounted: the document element carries the language in use. */
export function markDocumentLanguage(): void {
  const language = detectLanguage()
  if (language !== i18n.resolvedLanguage) void i18n.changeLanguage(language)
  document.documentElement.lang = language
}
