declare global {
  interface Window {
    /** The object the desktop shell injects into every page it hosts; its request bridge. */
    __TALVO_BRIDGE__?: unknown
  }
}

/** True inside the desktop shell. Evaluated on every call: the shell's object may be injected late in tests. */
export function isDesktop(): boolean {
  return typeof window !== 'undefined' && window.__TALVO_BRIDGE__ != null
}
