import { useEffect, useSyncExternalStore } from 'react'
import { useQueryClient } from '@tanstack/react-query'
import type { QueryClient } from '@tanstack/react-query'
import { toast } from '../ui/toaster'
import { isDesktop } from './desktop'
import { getLocalDb, localAccount } from './local-store'
import { pushOutbox } from './outbox'
import { pullAll } from './pull'
import { createSyncEngine } from './sync-engine'
import type { SyncProgress, SyncStatus } from './sync-engine'

let queryClient: QueryClient | null = null
let runAccount: string | null = null

// The window's one engine: every Sync button and trigger drive it.
const engine = createSyncEngine({
  isDesktop,
  push: async () => {
    await getLocalDb()
    runAccount = localAccount()
    return pushOutbox()
  },
  // A run belongs to the account it started with: another account's mirror never receives its pull.
  pull: (schoolId, onProgress) => {
    if (localAccount() !== runAccount) throw new Error('Sync stopped: the signed-in account changed')
    return pullAll(schoolId, (_kind, done, total, rows = 0) => onProgress({ done, total, rows }))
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
