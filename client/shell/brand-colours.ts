// The school's brand colours painted over the theme while the signed-in layout is mounted.

export const BRAND_PROPERTIES = ['--primary', '--ring', '--sky', '--gold'] as const

export interface BrandColours {
  brand_primary?: string | number | null
  brand_accent?: string | number | null
}

/** Sets the colours the school has; returns the undo that gives the theme its own four back. */
export function applyBrandColours(root: HTMLElement, { brand_primary, brand_accent }: BrandColours): () => void {
  if (typeof brand_primary === 'string' && brand_primary) {
    root.style.setProperty('--primary', brand_primary)
    root.style.setProperty('--ring', brand_primary)
    root.style.setProperty('--sky', brand_primary)
  }
  if (typeof brand_accent === 'string' && brand_accent) root.style.setProperty('--gold', brand_accent)
  return () => {
    for (const property of BRAND_PROPERTIES) root.style.removeProperty(property)
  }
}
