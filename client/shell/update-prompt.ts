// The offer of a newer version inside the desktop shell: one check per mount of the signed-in
// layout, a toast that stays until dismissed, and the install that ends in a restart.
import { useEffect, useRef } from 'react'
import { toast } from '../ui/toaster'
import { isDesktop } from '../data/store/desktop'

export interface FoundUpdate {
  version: string
  downloadAndInstall(): Promise<unknown>
}

export interface UpdateBindings {
  check(): Promise<FoundUpdate | null>
  /** Loads the restart binding and gives its restart request. */
  loadRelaunch(): Promise<() => Promise<unknown>>
}

export interface UpdateToasts {
  offer(text: string, actionLabel: string, onAction: () => void): void
  loading(text: string): string | number
  success(text: string, id: string | number): void
  error(text: string, id: string | number): void
}

export const sonnerUpdateToasts: UpdateToasts = {
  offer: (text, label, onClick) => void toast.message(text, { duration: Infinity, action: { label, onClick } }),
  loading: (text) => toast.loading(text),
  success: (text, id) => void toast.success(text, { id }),
  error: (text, id) => void toast.error(text, { id }),
}

interface UpdaterModule {
  check(): Promise<FoundUpdate | null>
}

interface ProcessModule {
  relaunch(): Promise<unknown>
}

// Page-side bindings of the shell's update and restart services, fetched only when first needed.
const updaterModules = import.meta.glob<UpdaterModule>('../native/updater.ts')
const processModules = import.meta.glob<ProcessModule>('../native/process.ts')

async function loadBinding<T>(modules: Record<string, () => Promise<T>>, path: string, name: string): Promise<T> {
  const load = modules[path]
  if (!load) throw new Error(`The ${name} binding is not available`)
  return load()
}

export const shellUpdateBindings: UpdateBindings = {
  check: async () => (await loadBinding(updaterModules, '../native/updater.ts', 'update service')).check(),
  loadRelaunch: async () => {
    const binding = await loadBinding(processModules, '../native/process.ts', 'restart')
    return () => binding.relaunch()
  },
}

/** The services reject with plain strings, so only failures raised in the page carry their own text. */
export function updateFailureText(error: unknown): string {
  return error instanceof Error ? error.message : 'Update failed'
}

export async function installUpdate(update: FoundUpdate, bindings: UpdateBindings, toasts: UpdateToasts) {
  const id = toasts.loading('Downloading update…')
  try {
    await update.downloadAndInstall()
    const relaunch = await bindings.loadRelaunch()
    toasts.success('Update installed — restarting…', id)
    await relaunch()
  } catch (error) {
    toasts.error(updateFailureText(error), id)
  }
}

/** A failed check is the same as no update: nothing is shown. */
export async function offerUpdate(bindings: UpdateBindings, toasts: UpdateToasts): Promise<void> {
  let update: FoundUpdate | null
  try {
    update = await bindings.check()
  } catch {
    return
  }
  if (!update) return
  const found = update
  toasts.offer(`A new version (${found.version}) is available`, 'Update now', () => {
    void installUpdate(found, bindings, toasts)
  })
}

export function useUpdatePrompt(
  bindings: UpdateBindings = shellUpdateBindings,
  toasts: UpdateToasts = sonnerUpdateToasts,
) {
  const started = useRef(false)
  useEffect(() => {
    if (!isDesktop() || started.current) return
    started.current = true
    void offerUpdate(bindings, toasts)
  }, [bindings, toasts])
}
