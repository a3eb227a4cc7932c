import { describe, expect, it } from 'vitest'
import type { MarkEntry } from '../assessment/grading/grades'
import { cardResults, heroLine, honourTerm, initials, resolveTerm, termAttendance } from './report-card-model'
import { firstVerifiedRow, verifyUrl } from './verification'

const terms = [
  { id: 't1', name: 'Term 1', start_date: '2026-01-05', is_current: false },
  { id: 't2', name: 'Term 2', start_date: '2026-04-06', is_current: true },
  { id: 't3', name: 'Term 3', start_date: '2026-09-01', is_current: false },
]

describe('terms', () => {
  it.each([
    ['the term named in the address', terms, 't3', 't3'],
    ['an unknown term falls back to the current one', terms, 'nope', 't2'],
    ['no current term: the first by start date', terms.map((t) => ({ ...t, is_current: false })), 'nope', 't1'],
    ['no terms at all', [], 't1', null],
  ])('report card: %s', (_, list, wanted, expected) => {
    expect(resolveTerm(list, wanted)?.id ?? null).toBe(expected)
  })

  it('honour roll: the current term, else the latest by start date, else none', () => {
    expect(honourTerm(terms)?.id).toBe('t2')
    expect(honourTerm(terms.map((t) => ({ ...t, is_current: false })))?.id).toBe('t3')
    expect(honourTerm([])).toBeNull()
  })
})

const entry = (over: Partial<MarkEntry>): MarkEntry => ({
  id: Math.random().toString(),
  studentId: 's1',
  subjectId: 'maths',
  classId: 'c1',
  termId: 't1',
  score: 10,
  maxScore: 20,
  weight: 1,
  ...over,
})

describe('results', () => {
  const classSubjects = [
    { id: 'l1', subject_id: 'maths', coefficient: 3, subjects: { id: 'maths', name: 'Maths' } },
    // A textual coefficient on purpose: it must still be read as a number.
    {
      id: 'l2',
      subject_id: 'french',
      coefficient: '0' as unknown as number,
      subjects: { id: 'french', name: 'French' },
    },
    { id: 'l3', subject_id: 'art', coefficient: 1, subjects: null },
  ]

  it('averages per class subject from the class and term only, weighted by coefficient overall', () => {
    const entries = [
      entry({ score: 16 }), // 80 %
      entry({ score: 12, maxScore: 20, weight: 3 }), // 60 % ×3 → maths 65 %
      entry({ subjectId: 'french', score: 18 }), // 90 %, coefficient "0" counts as 1
      entry({ score: 0, classId: 'other' }), // another class: left out
      entry({ score: 0, termId: 't2' }), // another term: left out
      entry({ score: 20, termId: null }), // no term: counts in every term → maths (80+180+100)/5 = 72
    ]
    const { lines, overall } = cardResults(entries, classSubjects, { studentId: 's1', classId: 'c1', termId: 't1' })
    expect(lines).toEqual([
      { id: 'l1', name: 'Maths', coefficient: 3, average: 72 },
      { id: 'l2', name: 'French', coefficient: 1, average: 90 },
      { id: 'l3', name: '—', coefficient: 1, average: null },
    ])
    expect(overall).toBe(76.5) // (72×3 + 90) ÷ 4
  })

  it('a class without subjects or a student without marks gives no overall', () => {
    expect(cardResults([entry({})], [], { studentId: 's1', classId: 'c1', termId: 't1' }).overall).toBeNull()
    expect(cardResults([], classSubjects, { studentId: 's1', classId: 'c1', termId: 't1' }).overall).toBeNull()
  })
})

describe('term attendance', () => {
  const term = { id: 't1', start_date: '2026-01-05', end_date: '2026-03-27' }
  const day = (status: string, count: number, term_id: string | null = 't1', date = '2026-02-02') => ({
    status,
    count,
    term_id,
    date,
  })

  it('counts present and late over every record: 18 present, 1 late, 1 excused of 20 gives 95 %', () => {
    const counts = [day('present', 10), day('present', 8, 't1', '2026-02-03'), day('late', 1), day('excused', 1)]
    const { tally, rate } = termAttendance(counts, term)
    expect([tally.total, tally.present, tally.late, rate]).toEqual([20, 18, 1, 95])
  })

  it('takes unstamped register days inside the term, not other terms or days outside it', () => {
    const counts = [
      day('absent', 2, null, '2026-02-02'),
      day('present', 3, null, '2026-04-02'),
      day('present', 4, 't2', '2026-02-03'),
      day('present', 1, null, '2026-03-27'), // the term's last day is inside it
    ]
    expect(termAttendance(counts, term)).toMatchObject({ tally: { total: 3, absent: 2, present: 1 }, rate: 33 })
    expect(termAttendance([], term).rate).toBeNull()
  })
})

describe('texts', () => {
  it.each([
    [
      { className: 'Form 2B', termName: 'Term 1', overall: '13.40/20', rank: '3rd', graded: 20 },
      'Form 2B · Term 1 · Overall 13.40/20 · 3rd of 20',
    ],
    [{ className: null, termName: 'Term 1', overall: null, rank: null, graded: 0 }, 'Not enrolled · Term 1'],
  ])('hero line %#', (parts, expected) => expect(heroLine(parts)).toBe(expected))

  it.each([
    ['Ada', 'Lovelace', 'AL'],
    ['a', '', 'A'],
    [null, undefined, ''],
  ])('initials of %s %s', (first, last, expected) => expect(initials(first, last)).toBe(expected))
})

describe('verification', () => {
  it('builds links on the public origin when the build has one, whatever the page origin', () => {
    expect(verifyUrl('AB12', 'tauri://localhost', 'https://school.example/')).toBe('https://school.example/verify/AB12')
    expect(verifyUrl('AB12', 'http://127.0.0.1:5173', undefined)).toBe('http://127.0.0.1:5173/verify/AB12')
    expect(verifyUrl('a/b?c', 'https://x.example', undefined)).toBe('https://x.example/verify/a%2Fb%3Fc')
  })

  it.each([
    ['a row', { first_name: 'Ada' }, { first_name: 'Ada' }],
    ['a list', [{ first_name: 'Ben' }, { first_name: 'Cy' }], { first_name: 'Ben' }],
    ['an empty list', [], null],
    ['nothing', null, null],
  ])('reads %s as the first row or null', (_, data, expected) => expect(firstVerifiedRow(data)).toEqual(expected))
})
