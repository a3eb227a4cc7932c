/**
 * True where the desktop app draws without a GPU (its host marks the page's root): there every
 * frame of an animation is painted on the page's thread, so motion that only decorates is left out.
 */
export function paintsWithoutGpu(): boolean {
  return typeof document !== 'undefined' && document.documentElement.dataset.paint === 'software'
}
