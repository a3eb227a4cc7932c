export const SUPPORTED_LANGUAGES = ['en', 'fr'] as const

export type Language = (typeof SUPPORTED_LANGUAGES)[number]

export const DEFAULT_LANGUAGE: Language = 'en'

export function isLanguage(value: unknown): value is Language {
  return (SUPPORTED_LANGUAGES as ReadonlyArray<unknown>).includes(value)
}
