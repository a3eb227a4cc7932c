const OPEN_DIALOG = '[role=dialog][data-state=open],[role=alertdialog][data-state=open]'

/**
 * Clears a `pointer-events: none` that a closed overlay left on the page body, which
 * would otherwise block every click on the page. While a dialog is open the style is
 * the dialog's and is left alone.
 */
export function restoreBodyPointerEvents(): void {
  if (typeof document === 'undefined') return
  if (document.querySelector(OPEN_DIALOG)) return
  document.body.style.pointerEvents = ''
}

let documentListenerInstalled = false

/** Installs, once per page, the capture-phase pointer-down listener that runs the fix. */
export function installBodyPointerEventsListener(): void {
  if (documentListenerInstalled || typeof document === 'undefined') return
  documentListenerInstalled = true
  document.addEventListener('pointerdown', restoreBodyPointerEvents, true)
}

/** Runs the fix at once, at the next animation frame and after a zero timeout. */
export function restoreBodyPointerEventsSoon(): void {
  restoreBodyPointerEvents()
  if (typeof requestAnimationFrame !== 'undefined') requestAnimationFrame(restoreBodyPointerEvents)
  setTimeout(restoreBodyPointerEvents, 0)
}
