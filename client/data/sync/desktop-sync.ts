import { useEffect, useSyncExternalStore } from 'react'
import { useQueryClient } from '@tanstack/react-query'
import type { QueryClient } from '@tanstack/react-query'
import { backendClient } from '../../core/backend/backend-client'
import { readStoredSession } from '../../core/backend/stored-session'
import { i18n } from '../../i18n/i18n'
import { toast } from '../../ui/toaster'
import { isDesktop } from '../store/desktop'
import { firstPull } from './first-pull'
import { getLocalDb, localAccount } from '../store/local-store'
import { MIRRORED_TABLES } from '../store/mirror-schema'
import { pushOutbox } from './outbox'
import { pullAll } from './pull'
import { isNoReply } from './record-calls'
import { checkSession } from './session-check'
import { createSyncEngine } from './sync-engine'
import type { SyncProgress, SyncStatus } from './sync-engine'

let queryClient: QueryClient | null = null
let runAccount: string | null = null

/** Whether this account's mirror has been filled completely at least once. */
async function hasFullSync(): Promise<boolean> {
  const db = await getLocalDb()
  const rows = await db.select<{ value: string | null }>("SELECT value FROM sync_meta WHERE key = 'last_full_sync'")
  return Boolean(rows[0]?.value)
}

async function pull(schoolId: string, onProgress: (progress: SyncProgress) => void): Promise<boolean> {
  const first = !(await hasFullSync())
  if (first) {
    firstPull.begin(MIRRORED_TABLES.length)
    // Reads made before the run answered from an empty mirror: read again, now waiting for each kind.
    void queryClient?.invalidateQueries()
  }
  try {
    return await pullAll(schoolId, (_kind, done, total, rows = 0) => {
      for (const kind of MIRRORED_TABLES.slice(0, done)) firstPull.arrive(kind)
      onProgress({ done, total, rows })
    })
  } finally {
    firstPull.end()
  }
}

// The window's one engine: every Sync button and trigger drive it.
const engine = createSyncEngine({
  isDesktop,
  reach: () =>
    checkSession({
      stored: () => readStoredSession(),
      auth: backendClient.auth,
      // Only this device signs out; the account's outbox waits in its own store for its next sign-in.
      signOut: async () => {
        await queryClient?.cancelQueries()
        queryClient?.clear()
        await backendClient.auth.signOut({ scope: 'local' })
      },
    }),
  isUnreachable: (error) => isNoReply(error) || isNoReply((error as { cause?: unknown } | null)?.cause),
  offlineText: () => i18n.t('common.offline.unreachable'),
  push: async () => {
    await getLocalDb()
    runAccount = localAccount()
    return pushOutbox()
  },
  // A run belongs to the account it started with: another account's mirror never receives its pull.
  pull: (schoolId, onProgress) => {
    if (localAccount() !== runAccount) throw new Error('Sync stopped: the signed-in account changed')
    return pull(schoolId, onProgress)
  },
  invalidateAll: () => queryClient?.invalidateQueries(),
  notifySuccess: (text) => void toast.success(text),
  notifyError: (text) => void toast.error(text),
})

export function useDesktopSync(schoolId: string | null | undefined): {
  status: SyncStatus
  progress: SyncProgress | null
  syncNow: () => void
} {
  queryClient = useQueryClient()
  useEffect(() => engine.attach(schoolId ?? null), [schoolId])
  const status = useSyncExternalStore(engine.subscribe, engine.getStatus, () => 'idle' as const)
  const progress = useSyncExternalStore(engine.subscribe, engine.getProgress, () => null)
  return { status, progress, syncNow: () => void engine.run(true) }
}

/** The first pull's progress while one runs, for a banner where the user is looking. */
export function useFirstPullProgress() {
  return useSyncExternalStore(firstPull.subscribe, firstPull.getProgress, () => null)
}
