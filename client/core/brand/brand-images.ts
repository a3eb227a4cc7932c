// The brand logo is a WebP image with transparency kept under a ".png" name.
import brandLogo from './talvo-logo.png'

export const BRAND_LOGO_URL: string = brandLogo
