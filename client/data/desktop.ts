/** True inside the desktop shell, whose host injects its request bridge into the page. */
export function isDesktop(): boolean {
  return typeof window !== 'undefined' && '__TALVO_BRIDGE__' in window
}
