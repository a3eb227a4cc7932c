import { DEFAULT_LANGUAGE, isLanguage, type Language } from './languages'

export const LANGUAGE_STORAGE_KEY = 'brisvane.language'
export const LANGUAGE_COOKIE = 'brisvane_lang'
const COOKIE_LIFETIME_SECONDS = 31_536_000

const COOKIE_PATTERN = new RegExp(`(?:^|;\\s*)${LANGUAGE_COOKIE}=(\\w+)`)

// Storage the browser refuses to open counts as holding nothing.
function readStorage(): string | null {
  try {
    return window.localStorage.getItem(LANGUAGE_STORAGE_KEY)
  } catch {
    return null
  }
}

function readCookie(): string | null {
  try {
    return COOKIE_PATTERN.exec(document.cookie)?.[1] ?? null
  } catch {
    return null
  }
}

/**
 * The stored choice of language: local storage first; the cookie only when local
 * storage holds no entry at all. Anything but a supported code means English, and the
 * browser's own language is never consulted.
 */
export function detectLanguage(): Language {
  if (typeof window === 'undefined') return DEFAULT_LANGUAGE
  const value = readStorage() ?? readCookie()
  return isLanguage(value) ? value : DEFAULT_LANGUAGE
}

/** Remembers the choice in both stores and marks the document with it. */
export function storeLanguage(code: string): void {
  if (typeof window === 'undefined') return
  try {
    window.localStorage.setItem(LANGUAGE_STORAGE_KEY, code)
  } catch {
    // kept in memory only
  }
  try {
    document.cookie = `${LANGUAGE_COOKIE}=${code};path=/;max-age=${COOKIE_LIFETIME_SECONDS};samesite=lax`
  } catch {
    // kept in memory only
  }
  document.documentElement.lang = code
}
