/**
 * True inside the desktop shell, which injects its request bridge (`window.__TALVO_BRIDGE__`) into
 * every page it hosts. Evaluated on every call, never cached.
 */
export function isDesktop(): boolean {
  return typeof window !== 'undefined' && window.__TALVO_BRIDGE__ != null
}
