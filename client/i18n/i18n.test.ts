// @vitest-environment happy-dom
import i18next from 'i18next'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { detectLanguage, i18n, i18nOptions, i18nReady, setLanguage } from './i18n'
import { LANGUAGE_COOKIE, LANGUAGE_STORAGE_KEY } from './stored-language'

function clearStores() {
  localStorage.clear()
  document.cookie = `${LANGUAGE_COOKIE}=;path=/;max-age=0`
  document.cookie = 'other=;path=/;max-age=0'
}

describe('detectLanguage', () => {
  beforeEach(clearStores)
  afterEach(clearStores)

  it.each([
    ['nothing stored (whatever the browser language)', null, null, 'en'],
    ['local storage fr', 'fr', null, 'fr'],
    ['only the cookie fr', null, 'fr', 'fr'],
    ['cookie with a region: the word before the hyphen', null, 'fr-CA', 'fr'],
    ['local storage of another language wins over the cookie', 'de', 'fr', 'en'],
    ['an empty local-storage entry still hides the cookie', '', 'fr', 'en'],
    ['an unsupported cookie', null, 'es', 'en'],
  ])('%s', (_case, stored, cookie, expected) => {
    vi.spyOn(navigator, 'language', 'get').mockReturnValue('fr-FR')
    if (stored !== null) localStorage.setItem(LANGUAGE_STORAGE_KEY, stored)
    if (cookie !== null) {
      document.cookie = 'other=1;path=/'
      document.cookie = `${LANGUAGE_COOKIE}=${cookie};path=/`
    }
    expect(detectLanguage()).toBe(expected)
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe(stored)
  })
})

describe('the page translation instance', () => {
  afterEach(clearStores)

  it('registers both catalogues once ready', async () => {
    await i18nReady
    expect(i18n.isInitialized).toBe(true)
    expect(i18n.hasResourceBundle('en', 'translation')).toBe(true)
    expect(i18n.hasResourceBundle('fr', 'translation')).toBe(true)
    expect(i18n.resolvedLanguage).toBe('en')
  })

  it('setLanguage stores the choice in both stores, marks the document and switches', async () => {
    await i18nReady
    const written: string[] = []
    const cookieSetter = vi
      .spyOn(document, 'cookie', 'set')
      .mockImplementation((value: string) => void written.push(value))
    setLanguage('fr')
    cookieSetter.mockRestore()
    await vi.waitFor(() => expect(i18n.resolvedLanguage).toBe('fr'))
    expect(localStorage.getItem(LANGUAGE_STORAGE_KEY)).toBe('fr')
    expect(written).toEqual(['brisvane_lang=fr;path=/;max-age=31536000;samesite=lax'])
    expect(document.documentElement.lang).toBe('fr')
    expect(i18n.t('common.language')).toBe('Langue')
    setLanguage('en')
    await vi.waitFor(() => expect(i18n.t('common.language')).toBe('Language'))
  })
})

describe('look-up rules of the configured engine', () => {
  const catalogue = {
    en: {
      periods: '{{count}} period scheduled',
      periods_other: '{{count}} periods scheduled',
      summary_one: '{{count}} subject',
      summary_other: '{{count}} subjects',
      summary: 'Subjects',
      greeting: 'Hello {{name}}!',
      onlyEnglish: 'English only',
      faqs: [
        { q: 'Offline?', a: 'Yes.' },
        { q: 'French?', a: 'Oui.' },
      ],
    },
    fr: {
      periods: '{{count}} période planifiée',
      periods_other: '{{count}} périodes planifiées',
      summary_one: '{{count}} matière',
      summary_other: '{{count}} matières',
      summary: 'Matières',
      greeting: 'Bonjour {{name}} !',
      faqs: [{ q: 'Hors ligne ?', a: 'Oui.' }],
    },
  }

  async function engine(lng: 'en' | 'fr') {
    const instance = i18next.createInstance()
    await instance.init({
      ...i18nOptions,
      lng,
      resources: { en: { translation: catalogue.en }, fr: { translation: catalogue.fr } },
    })
    return instance
  }

  it.each([
    ['en', 0, '0 periods scheduled'],
    ['en', 1, '1 period scheduled'],
    ['en', 2, '2 periods scheduled'],
    ['fr', 0, '0 période planifiée'],
    ['fr', 1, '1 période planifiée'],
    ['fr', 2, '2 périodes planifiées'],
  ] as const)('bare singular with _other: %s count %i', async (lng, count, expected) => {
    expect((await engine(lng)).t('periods', { count })).toBe(expected)
  })

  it('prefers _one and _other over the bare key when a count is given', async () => {
    const en = await engine('en')
    expect([en.t('summary', { count: 1 }), en.t('summary', { count: 3 }), en.t('summary')]).toEqual([
      '1 subject',
      '3 subjects',
      'Subjects',
    ])
  })

  it('leaves values unescaped, blanks missing placeholders and falls back to English, then the key', async () => {
    const fr = await engine('fr')
    expect(fr.t('greeting', { name: '<Ada & Co>' })).toBe('Bonjour <Ada & Co> !')
    expect(fr.t('greeting')).toBe('Bonjour  !')
    expect(fr.t('onlyEnglish')).toBe('English only')
    expect(fr.t('nowhere.at.all')).toBe('nowhere.at.all')
  })

  it('returns lists whole', async () => {
    const en = await engine('en')
    expect(en.t('faqs', { returnObjects: true })).toEqual(catalogue.en.faqs)
  })
})
