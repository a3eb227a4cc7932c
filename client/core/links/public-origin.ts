import { isDesktop } from '../../data/store/desktop'

/**
 * The origin of links that other people (or a mail client) open. Inside the desktop shell the
 * page's own origin is the shell's private one, which nothing outside this window can reach, so
 * links made there use the public web origin of the build.
 */
export function linkOrigin(
  pageOrigin: string = window.location.origin,
  desktop: boolean = isDesktop(),
  publicOrigin: string | undefined = import.meta.env.VITE_PUBLIC_WEB_ORIGIN,
): string {
  if (desktop && publicOrigin) return publicOrigin.replace(/\/+$/, '')
  return pageOrigin
}
