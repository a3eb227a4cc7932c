import type { PageView } from '../server/operations'

/** The report of one page view: the path alone, the page load's referrer, the language in use. */
export function pageViewRecord(path: string, referrer: string, resolvedLanguage: string | undefined): PageView {
  return { path, referrer: referrer === '' ? null : referrer, locale: resolvedLanguage ?? 'en' }
}
