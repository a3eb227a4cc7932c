// The report card's printed figures, from the results and reads the card holds: the overall on the
// school's scale, its band, the class rank, the term's attendance and each subject's line.
import type { AttendanceTally } from '../assessment/attendance/attendance-model'
import { bandFor, ordinal, scaleMax, toScale, type GradeBand } from '../assessment/grading/grades'
import { heroLine, type SubjectResultLine } from './report-card-model'
import type { ClassRank } from './report-hooks'

export interface CardFigures {
  scale: number
  /** "13.40 / 20", or a dash without an overall. */
  overallValue: string
  overallBand: GradeBand | null
  graded: number
  /** "3rd", or null while the student has no place. */
  rankText: string | null
  /** The sheet's rank: "3rd out of 24", "Not available" when its read failed, else a dash. */
  rankLine: string
  tally: AttendanceTally | undefined
  rateText: string
  daysText: string
  subtitle: string
}

export function cardFigures(input: {
  overall: number | null
  bands: readonly GradeBand[]
  rank: ClassRank | undefined
  rankFailed: boolean
  termAttendance: { tally: AttendanceTally; rate: number | null } | null
  className: string | null
  termName: string | null
}): CardFigures {
  const { bands, rank, termAttendance: attendance } = input
  const scale = scaleMax(bands)
  const overallText = input.overall === null ? null : `${(toScale(input.overall, bands) ?? 0).toFixed(2)}`
  const graded = rank?.graded ?? 0
  const rankText = rank?.rank ? ordinal(rank.rank) : null
  const tally = attendance?.tally
  return {
    scale,
    overallValue: overallText ? `${overallText} / ${scale}` : '—',
    overallBand: bandFor(input.overall, bands),
    graded,
    rankText,
    rankLine: rankText ? `${rankText} out of ${graded}` : input.rankFailed ? 'Not available' : '—',
    tally,
    rateText: attendance?.rate === null || attendance === null ? '—' : `${attendance.rate}%`,
    daysText: tally?.total === 1 ? '1 day recorded' : `${tally?.total ?? 0} days recorded`,
    subtitle: heroLine({
      className: input.className,
      termName: input.termName,
      overall: overallText ? `${overallText}/${scale}` : null,
      rank: rankText,
      graded,
    }),
  }
}

export interface SubjectRow {
  id: string
  name: string
  coefficient: number
  /** The average on the school's scale with 2 decimals, or a dash. */
  average: string
  grade: string
  remark: string
}

/** Each subject's printed line: its average on the school's scale and the band that holds it. */
export function subjectRows(lines: readonly SubjectResultLine[], bands: readonly GradeBand[]): SubjectRow[] {
  return lines.map((line) => {
    const band = bandFor(line.average, bands)
    const value = toScale(line.average, bands)
    return {
      id: line.id,
      name: line.name,
      coefficient: line.coefficient,
      average: value === null ? '—' : value.toFixed(2),
      grade: band?.grade ?? '—',
      remark: band?.remark || '—',
    }
  })
}
