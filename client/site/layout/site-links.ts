// The public site's link lists: label keys under `landing.footer`, in their order.
export type SitePath =
  | '/'
  | '/about'
  | '/for-schools'
  | '/security'
  | '/download'
  | '/contact'
  | '/features'
  | '/platforms'
  | '/careers'
  | '/support'
  | '/privacy'
  | '/terms'
  | '/cookies'

export interface SiteLink {
  label: string
  to: SitePath
}

export const HEADER_LINKS: readonly SiteLink[] = [
  { label: 'home', to: '/' },
  { label: 'about', to: '/about' },
  { label: 'schools', to: '/for-schools' },
  { label: 'security', to: '/security' },
  { label: 'download', to: '/download' },
  { label: 'contact', to: '/contact' },
]

export const FOOTER_COLUMNS: ReadonlyArray<{ title: string; links: readonly SiteLink[] }> = [
  {
    title: 'product',
    links: [
      { label: 'features', to: '/features' },
      { label: 'platforms', to: '/platforms' },
      { label: 'security', to: '/security' },
      { label: 'schools', to: '/for-schools' },
      { label: 'download', to: '/download' },
    ],
  },
  {
    title: 'company',
    links: [
      { label: 'about', to: '/about' },
      { label: 'careers', to: '/careers' },
      { label: 'contact', to: '/contact' },
      { label: 'support', to: '/support' },
    ],
  },
  {
    title: 'legal',
    links: [
      { label: 'privacy', to: '/privacy' },
      { label: 'terms', to: '/terms' },
      { label: 'cookies', to: '/cookies' },
    ],
  },
]
