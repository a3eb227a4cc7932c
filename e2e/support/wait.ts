// The one way a test waits: poll a condition until it yields a value, or fail naming what it
// waited for (and the last error the check raised), so a page that never rendered fails the
// test instead of letting the next assertion pass on stale state.
export type WaitOptions = { timeoutMs?: number; intervalMs?: number }

export class WaitTimeout extends Error {}

/**
 * Calls `check` until it returns something other than false, null, undefined, 0 or '' and
 * returns that value. A check that throws counts as not yet; its last error is reported on
 * timeout.
 */
export async function waitUntil<T>(
  check: () => T | Promise<T>,
  what: string,
  { timeoutMs = 30_000, intervalMs = 100 }: WaitOptions = {},
): Promise<Exclude<T, false | null | undefined | 0 | ''>> {
  const deadline = Date.now() + timeoutMs
  let lastError: unknown
  let lastValue: unknown
  for (;;) {
    try {
      const value = await check()
      if (value) return value as Exclude<T, false | null | undefined | 0 | ''>
      lastValue = value
      lastError = undefined
    } catch (error) {
      lastError = error
    }
    if (Date.now() >= deadline) {
      const detail =
        lastError !== undefined
          ? `; last error: ${lastError instanceof Error ? lastError.message : String(lastError)}`
          : `; last value: ${JSON.stringify(lastValue)}`
      throw new WaitTimeout(`timed out after ${timeoutMs} ms waiting for ${what}${detail}`)
    }
    await new Promise((resolve) => setTimeout(resolve, intervalMs))
  }
}

/** Waits until `read` gives a value `accept` takes, and returns that value. */
export async function waitForValue<T>(
  read: () => T | Promise<T>,
  accept: (value: T) => boolean,
  what: string,
  options?: WaitOptions,
): Promise<T> {
  let seen: T | undefined
  try {
    const box = await waitUntil(
      async () => {
        seen = await read()
        return accept(seen) ? { value: seen } : null
      },
      what,
      options,
    )
    return box.value
  } catch (error) {
    if (error instanceof WaitTimeout && seen !== undefined)
      throw new WaitTimeout(`${error.message.replace(/; last value: .*$/, '')}; last seen: ${JSON.stringify(seen)}`)
    throw error
  }
}
