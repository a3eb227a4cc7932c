// Small rules shared by the public pages.
import { useTranslation } from 'react-i18next'

/** Item i takes the i-th icon of its page's list; an item beyond the list takes the default. */
export function iconAt<T>(icons: readonly T[], fallback: T, index: number): T {
  return icons[index] ?? fallback
}

/** A telephone link's number: the displayed text without any white space. */
export function telHref(displayed: string): string {
  return `tel:${displayed.replace(/\s/g, '')}`
}

/** The first character of each of the name's last two words, as written. */
export function initials(name: string): string {
  return name
    .trim()
    .split(/\s+/)
    .slice(-2)
    .map((word) => Array.from(word)[0] ?? '')
    .join('')
}

/** A list of the catalogue (objects or texts); anything else reads as empty. */
export function useCatalogueList<T>(key: string): T[] {
  const { t } = useTranslation()
  const value: unknown = t(key, { returnObjects: true })
  return Array.isArray(value) ? (value as T[]) : []
}
