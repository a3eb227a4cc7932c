import type { PushResult } from './outbox'

export type SyncStatus = 'idle' | 'syncing' | 'error'

export const SYNC_INTERVAL_MS = 60_000

/** How far the pull of a run has come: kinds done of all, and rows written so far. */
export interface SyncProgress {
  done: number
  total: number
  rows: number
}

export interface SyncEngineDeps {
  isDesktop(): boolean
  push(): Promise<PushResult>
  pull(schoolId: string, onProgress: (progress: SyncProgress) => void): Promise<void>
  invalidateAll(): Promise<void> | void
  notifySuccess(text: string): void
  notifyError(text: string): void
  /** Where the `online` listener goes; the window in the page. */
  events?: Pick<Window, 'addEventListener' | 'removeEventListener'>
  intervalMs?: number
}

export interface SyncEngine {
  getStatus(): SyncStatus
  /** The running pull's progress; null when no run is pulling. */
  getProgress(): SyncProgress | null
  subscribe(listener: () => void): () => void
  /** A Sync button mounts (with the school id once the profile is known); returns its unmount. */
  attach(schoolId: string | null): () => void
  run(manual: boolean): Promise<void>
}

export function syncSuccessText(result: PushResult): string | null {
  if (result.pushed === 0 && result.conflicts === 0) return null
  const conflicts = result.conflicts > 0 ? `, ${result.conflicts} conflict(s) need review` : ''
  return `Synced: ${result.pushed} change(s) pushed${conflicts}`
}

/** One engine per window: every button and trigger share its status and its one run at a time. */
export function createSyncEngine(deps: SyncEngineDeps): SyncEngine {
  let status: SyncStatus = 'idle'
  let progress: SyncProgress | null = null
  let running = false
  let schoolId: string | null = null
  let stopTriggers: (() => void) | null = null
  const listeners = new Set<() => void>()
  const attached = new Map<symbol, string | null>()

  function notify(): void {
    for (const listener of listeners) listener()
  }

  function setStatus(next: SyncStatus): void {
    status = next
    if (next !== 'syncing') progress = null
    notify()
  }

  async function run(manual: boolean): Promise<void> {
    const school = schoolId
    if (!deps.isDesktop() || !school || running) return
    running = true
    setStatus('syncing')
    try {
      const result = await deps.push()
      await deps.pull(school, (next) => {
        progress = next
        notify()
      })
      running = false
      setStatus('idle')
      await deps.invalidateAll()
      const text = manual ? syncSuccessText(result) : null
      if (text) deps.notifySuccess(text)
    } catch (error) {
      running = false
      setStatus('error')
      if (manual) deps.notifyError((error instanceof Error ? error.message : String(error ?? '')) || 'Sync failed')
    }
  }

  function startTriggers(school: string): void {
    const silent = () => void run(false)
    const timer = setInterval(silent, deps.intervalMs ?? SYNC_INTERVAL_MS)
    const events = deps.events ?? window
    events.addEventListener('online', silent)
    stopTriggers = () => {
      clearInterval(timer)
      events.removeEventListener('online', silent)
    }
    schoolId = school
    silent()
  }

  function refresh(): void {
    const schools = [...attached.values()].filter((id): id is string => Boolean(id))
    const wanted = deps.isDesktop() ? (schools.at(-1) ?? null) : null
    if (wanted === (stopTriggers ? schoolId : null)) return
    stopTriggers?.()
    stopTriggers = null
    if (wanted) startTriggers(wanted)
  }

  return {
    getStatus: () => status,
    getProgress: () => progress,
    subscribe(listener) {
      listeners.add(listener)
      return () => listeners.delete(listener)
    },
    attach(school) {
      const token = Symbol('sync-button')
      attached.set(token, school)
      refresh()
      return () => {
        attached.delete(token)
        refresh()
      }
    },
    run,
  }
}
