import { describe, expect, it } from 'vitest'
import { emptyTally } from '../assessment/attendance/attendance-model'
import { cardFigures, subjectRows } from './report-card-figures'

// A school marking out of 20, highest band first as the bands read arrives.
const BANDS = [
  { grade: 'A', min_score: 16, max_score: 20, remark: 'Excellent' },
  { grade: 'B', min_score: 12, max_score: '15.99', remark: 'Good' },
  { grade: 'C', min_score: 0, max_score: 11.99, remark: '' },
]
// A school marking in percent: no band tops 20.
const PERCENT_BANDS = [{ grade: 'Pass', min_score: 50, max_score: 100, remark: null }]

const base = {
  overall: null,
  bands: BANDS,
  rank: undefined,
  rankFailed: false,
  termAttendance: null,
  className: 'Form 2B',
  termName: 'Term 1',
}

describe("the card's overall, rank and attendance", () => {
  it('a graded, ranked student with a term of registers', () => {
    const tally = { ...emptyTally(), present: 18, late: 1, excused: 1, total: 20 }
    const figures = cardFigures({
      ...base,
      overall: 67,
      rank: { rank: 3, graded: 24 },
      termAttendance: { tally, rate: 95 },
    })
    expect(figures).toMatchObject({
      scale: 20,
      overallValue: '13.40 / 20',
      overallBand: { grade: 'B' },
      graded: 24,
      rankText: '3rd',
      rankLine: '3rd out of 24',
      tally,
      rateText: '95%',
      daysText: '20 days recorded',
      subtitle: 'Form 2B · Term 1 · Overall 13.40/20 · 3rd of 24',
    })
  })

  it.each([
    ['no marks, rank still loading', {}, { overallValue: '—', rankLine: '—', graded: 0, rankText: null }],
    ['the rank read failed', { rankFailed: true }, { rankLine: 'Not available' }],
    [
      'a place beside a failed refresh still shows',
      { rank: { rank: 1, graded: 2 }, rankFailed: true },
      { rankLine: '1st out of 2' },
    ],
    [
      'graded learners but no place for this one',
      { rank: { rank: null, graded: 5 } },
      { rankText: null, rankLine: '—', graded: 5 },
    ],
    [
      'an overall of 0 is a figure, not a dash',
      { overall: 0 },
      { overallValue: '0.00 / 20', overallBand: { grade: 'C' } },
    ],
    ['a percent school', { overall: 67.456, bands: PERCENT_BANDS }, { scale: 100, overallValue: '67.46 / 100' }],
    ['no term', { termAttendance: null }, { rateText: '—', daysText: '0 days recorded', tally: undefined }],
    ['a term without registers', { termAttendance: { tally: emptyTally(), rate: null } }, { rateText: '—' }],
    [
      'one day',
      { termAttendance: { tally: { ...emptyTally(), absent: 1, total: 1 }, rate: 0 } },
      { rateText: '0%', daysText: '1 day recorded' },
    ],
    ['not enrolled', { className: null, termName: null, overall: 80 }, { subtitle: 'Not enrolled · Overall 16.00/20' }],
  ])('%s', (_, over, expected) => {
    expect(cardFigures({ ...base, ...over })).toMatchObject(expected)
  })
})

describe("each subject's printed line", () => {
  it('on the school scale with its band, or dashes without an average or a remark', () => {
    const lines = [
      { id: 'l1', name: 'Maths', coefficient: 3, average: 72 },
      { id: 'l2', name: 'French', coefficient: 1, average: 40 },
      { id: 'l3', name: '—', coefficient: 1, average: null },
    ]
    expect(subjectRows(lines, BANDS)).toEqual([
      { id: 'l1', name: 'Maths', coefficient: 3, average: '14.40', grade: 'B', remark: 'Good' },
      { id: 'l2', name: 'French', coefficient: 1, average: '8.00', grade: 'C', remark: '—' },
      { id: 'l3', name: '—', coefficient: 1, average: '—', grade: '—', remark: '—' },
    ])
    expect(subjectRows(lines.slice(0, 1), [])[0]).toMatchObject({ average: '72.00', grade: '—' })
  })
})
