/** How far the first complete pull of this device has come; null when none is running. */
export interface FirstPullProgress {
  done: number
  total: number
}

export interface FirstPull {
  /** A first pull starts: reads of kinds not yet pulled wait for them. */
  begin(total: number): void
  /** A kind has been pulled completely. */
  arrive(kind: string): void
  /** The pull ended, complete or not: nothing waits any longer. */
  end(): void
  /** Resolves once the kind can be read: at once unless a first pull is still bringing it. */
  arrived(kind: string): Promise<void>
  getProgress(): FirstPullProgress | null
  subscribe(listener: () => void): () => void
}

/**
 * While the mirror is being filled for the first time, a page read of a kind that has not arrived
 * yet waits for it, so pages show loading instead of an empty school.
 */
export function createFirstPull(): FirstPull {
  let progress: FirstPullProgress | null = null
  let kinds = new Set<string>()
  const waiters = new Map<string, Array<() => void>>()
  const listeners = new Set<() => void>()

  const notify = () => listeners.forEach((listener) => listener())
  const release = (kind: string) => {
    waiters.get(kind)?.forEach((resolve) => resolve())
    waiters.delete(kind)
  }

  return {
    begin(total) {
      kinds = new Set()
      progress = { done: 0, total }
      notify()
    },
    arrive(kind) {
      if (!progress || kinds.has(kind)) return
      kinds.add(kind)
      progress = { done: kinds.size, total: progress.total }
      release(kind)
      notify()
    },
    end() {
      if (!progress) return
      progress = null
      for (const kind of [...waiters.keys()]) release(kind)
      notify()
    },
    arrived(kind) {
      if (!progress || kinds.has(kind)) return Promise.resolve()
      return new Promise<void>((resolve) => {
        waiters.set(kind, [...(waiters.get(kind) ?? []), resolve])
      })
    },
    getProgress: () => progress,
    subscribe(listener) {
      listeners.add(listener)
      return () => listeners.delete(listener)
    },
  }
}

/** The page's one first-pull state, fed by the sync engine and read by the local store. */
export const firstPull = createFirstPull()
