/**
 * Latest request wins: each `begin` makes every earlier ticket stale, so a slow reply to an
 * older request can never overwrite what a newer one shows.
 */
export function createLatestGate(): { begin: () => () => boolean } {
  let latest = 0
  return {
    begin() {
      const ticket = ++latest
      return () => ticket === latest
    },
  }
}
