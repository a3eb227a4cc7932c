import type { PushResult } from './outbox'

/** `offline`: the last run found the backend unreachable; changes wait on this device. */
export type SyncStatus = 'idle' | 'syncing' | 'error' | 'offline'

export const SYNC_INTERVAL_MS = 60_000
/** While offline a run is tried this often, so waiting changes go soon after the backend returns. */
export const OFFLINE_RETRY_MS = 10_000

/** What a run finds before it pushes: the backend answers, cannot be reached, or ended the session. */
export type Reach = 'online' | 'offline' | 'signed-out'

/** How far the pull of a run has come: kinds done of all, and rows written so far. */
export interface SyncProgress {
  done: number
  total: number
  rows: number
}

export interface SyncEngineDeps {
  isDesktop(): boolean
  push(): Promise<PushResult>
  /** Resolves to false when the mirror is known unchanged (nothing came, nothing went). */
  pull(schoolId: string, onProgress: (progress: SyncProgress) => void): Promise<boolean | void>
  invalidateAll(): Promise<void> | void
  notifySuccess(text: string): void
  notifyError(text: string): void
  /** Checks the backend and the session before a run; every run goes ahead when absent. */
  reach?(): Promise<Reach>
  /** True for a failure that got no reply from the backend. */
  isUnreachable?(error: unknown): boolean
  /** The text of a manual run that found the backend unreachable. */
  offlineText?: () => string
  /** Where the `online` listener goes; the window in the page. */
  events?: Pick<Window, 'addEventListener' | 'removeEventListener'>
  intervalMs?: number
  offlineRetryMs?: number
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
      const reach = deps.reach ? await deps.reach() : 'online'
      if (reach !== 'online') {
        running = false
        setStatus(reach === 'offline' ? 'offline' : 'idle')
        if (manual && reach === 'offline') deps.notifyError(deps.offlineText?.() ?? 'Offline')
        return
      }
      const result = await deps.push()
      const changed = await deps.pull(school, (next) => {
        progress = next
        notify()
      })
      running = false
      setStatus('idle')
      // Every screen reads again only when the run changed something: re-reading whole tables each
      // minute for nothing kept an idle window busy between syncs.
      if (manual || changed !== false || result.pushed > 0 || result.conflicts > 0) await deps.invalidateAll()
      const text = manual ? syncSuccessText(result) : null
      if (text) deps.notifySuccess(text)
    } catch (error) {
      running = false
      const offline = deps.isUnreachable?.(error) ?? false
      setStatus(offline ? 'offline' : 'error')
      if (manual && offline && deps.offlineText) deps.notifyError(deps.offlineText())
      else if (manual) deps.notifyError((error instanceof Error ? error.message : String(error ?? '')) || 'Sync failed')
    }
  }

  function startTriggers(school: string): void {
    const silent = () => void run(false)
    const timer = setInterval(silent, deps.intervalMs ?? SYNC_INTERVAL_MS)
    const retry = setInterval(() => {
      if (status === 'offline') silent()
    }, deps.offlineRetryMs ?? OFFLINE_RETRY_MS)
    const events = deps.events ?? window
    events.addEventListener('online', silent)
    stopTriggers = () => {
      clearInterval(timer)
      clearInterval(retry)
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
