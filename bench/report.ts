// One line per figure for scripts/bench.sh, which gathers them into one table: the measure, its
// value, the reference taken in the same run, and how the value compares with it.
export type Figure = {
  measure: string
  value: number
  unit: string
  reference?: { label: string; value: number }
  /** Whether a larger value is better (rates), for the ratio's direction. */
  higherIsBetter?: boolean
}

function shown(value: number, unit: string): string {
  const digits = value >= 100 ? 0 : value >= 10 ? 1 : value >= 1 ? 2 : 3
  return `${value.toFixed(digits)} ${unit}`
}

export function report(figure: Figure): void {
  const { measure, value, unit, reference } = figure
  let ratio = '—'
  if (reference && reference.value > 0 && value > 0) {
    const times = figure.higherIsBetter ? reference.value / value : value / reference.value
    ratio = `${times.toFixed(2)}×`
  }
  const ref = reference ? `${reference.label}: ${shown(reference.value, unit)}` : '—'
  console.log(`BENCH|${measure}|${shown(value, unit)}|${ref}|${ratio}`)
}

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b)
  const middle = Math.floor(sorted.length / 2)
  return sorted.length % 2
    ? (sorted[middle] as number)
    : ((sorted[middle - 1] as number) + (sorted[middle] as number)) / 2
}
