import appStylesheet from '../../theme/styles.css?url'
import { APP_TITLE } from '../routing/route-meta'

const PUBLISHER = 'Talvo Foundation'
const SHORT_DESCRIPTION =
  'Talvo Lumenfold, by the Talvo Foundation, is a secure cloud platform for admissions, academics, attendance, exams, finance and reporting.'

/**
 * The root route's head entries; deeper routes replace the title and same-named
 * entries. The type families ship inside the application style sheet, so no font
 * service is contacted (the desktop app shows them offline too).
 */
export function rootHead() {
  return {
    meta: [
      { charSet: 'utf-8' },
      { name: 'viewport', content: 'width=device-width, initial-scale=1' },
      { title: APP_TITLE },
      { name: 'description', content: SHORT_DESCRIPTION },
      { property: 'og:description', content: SHORT_DESCRIPTION },
      { name: 'twitter:description', content: SHORT_DESCRIPTION },
      { name: 'author', content: PUBLISHER },
      { property: 'og:title', content: APP_TITLE },
      { name: 'twitter:title', content: APP_TITLE },
      { property: 'og:type', content: 'website' },
      { name: 'twitter:card', content: 'summary_large_image' },
    ],
    links: [
      { rel: 'stylesheet', href: appStylesheet, precedence: 'default' },
      { rel: 'icon', href: '/favicon.png', type: 'image/png' },
    ],
  }
}
