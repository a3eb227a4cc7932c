import { useEffect, useSyncExternalStore } from 'react'
import { useQueryClient } from '@tanstack/react-query'
import type { QueryClient } from '@tanstack/react-query'
import { toast } from '../ui/toaster'
import { isDesktop } from './desktop'
import { pushOutbox } from './outbox'
import { pullAll } from './pull'
import { createSyncEngine } from './sync-engine'
import type { SyncStatus } from './sync-engine'

let queryClient: QueryClient | null = null

// The window's one engine: every Sync button and trigger drive it.
const engine = createSyncEngine({
  isDesktop,
  push: () => pushOutbox(),
  pull: (schoolId) => pullAll(schoolId),
  invalidateAll: () => queryClient?.invalidateQueries(),
  notifySuccess: (text) => void toast.success(text),
  notifyError: (text) => void toast.error(text),
})

export function useDesktopSync(schoolId: string | null | undefined): { status: SyncStatus; syncNow: () => void } {
  queryClient = useQueryClient()
  useEffect(() => engine.attach(schoolId ?? null), [schoolId])
  const status = useSyncExternalStore(engine.subscribe, engine.getStatus, () => 'idle' as const)
  return { status, syncNow: () => void engine.run(true) }
}
