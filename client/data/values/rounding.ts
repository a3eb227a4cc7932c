/** Rounds to 2 decimals, halves upwards, on the double value (so 1.005 gives 1, as specified). */
export function round2(value: number): number {
  return Math.round(value * 100) / 100
}

/** `part` ÷ `whole` as a whole percent, halves upwards; null when `whole` is 0 or less. */
export function wholePercent(part: number, whole: number): number | null {
  if (!(whole > 0)) return null
  return Math.round((part / whole) * 100)
}
