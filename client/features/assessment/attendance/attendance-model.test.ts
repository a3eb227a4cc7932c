import { describe, expect, it } from 'vitest'
import {
  isFutureDay,
  termForDay,
  attendanceCsv,
  attendedRate,
  formatRegisterDay,
  panelRows,
  presentRate,
  recentDays,
  registerRows,
  tallyByStudent,
  tallyRate,
  tallyStatuses,
  termPresentRate,
} from './attendance-model'

const rows = (...statuses: string[]) => statuses.map((status, i) => ({ id: String(i), status }))

describe('attendance rates', () => {
  it.each([
    ['present, late, excused, absent', rows('present', 'late', 'excused', 'absent'), 50, 75, 67, 25],
    ['all excused', rows('excused', 'excused'), 0, 100, 100, 0],
    ['an unknown status counts only in the total', rows('present', 'sick'), 50, 50, 50, 50],
    ['no records', rows(), null, null, null, null],
  ])('%s', (_name, records, f1, f2, f3, f4) => {
    const tally = tallyStatuses(records.map((r) => r.status))
    expect([attendedRate(tally), tallyRate(tally), termPresentRate(tally), presentRate(tally)]).toEqual([
      f1,
      f2,
      f3,
      f4,
    ])
  })
})

describe('register figures', () => {
  it('keeps the 14 most recent days, oldest first', () => {
    const records = Array.from({ length: 20 }, (_, i) => ({
      date: `2026-03-${String(i + 1).padStart(2, '0')}`,
      status: i % 2 ? 'absent' : 'excused',
      count: 3,
    }))
    const days = recentDays(records)
    expect(days.map((d) => d.date)).toEqual(records.slice(6).map((r) => r.date))
    expect(days[0]?.rate).toBe(100) // all excused: a full bar
    expect(days[1]?.rate).toBe(0)
  })

  it('tallies each student from counts by status, an unknown status only in the total', () => {
    const tallies = tallyByStudent([
      { student_id: 'a', status: 'absent', count: 2 },
      { student_id: 'a', status: 'present', count: 5 },
      { student_id: 'a', status: 'sick', count: 1 },
      { student_id: 'b', status: 'late', count: 1 },
    ])
    expect(tallies.get('a')).toEqual({ present: 5, absent: 2, late: 0, excused: 0, total: 8 })
    expect(tallies.get('b')?.total).toBe(1)
  })

  it('shows a day that is not a calendar day unchanged', () => {
    expect(formatRegisterDay('2026-02-30')).toBe('2026-02-30')
    expect(formatRegisterDay('2026-03-02', 'en-GB')).toBe('Mon 2 Mar')
  })
})

const roster = Array.from({ length: 30 }, (_, i) => ({ id: `s${i}`, first_name: `F${i}`, last_name: `L${i}` }))

describe('save rows', () => {
  it('writes every roster student on the register, unmarked as present, with the current term', () => {
    const written = registerRows(
      roster,
      { s3: 'absent', s7: 'absent' },
      {
        school_id: 'sch',
        class_id: 'c',
        date: '2026-03-02',
        term_id: 't1',
      },
    )
    expect(written).toHaveLength(30)
    expect(written.filter((r) => r.status === 'present')).toHaveLength(28)
    expect(written[3]).toEqual({
      school_id: 'sch',
      class_id: 'c',
      date: '2026-03-02',
      term_id: 't1',
      student_id: 's3',
      status: 'absent',
    })
    // without a current term the stored term is left as it is
    expect(
      registerRows(roster.slice(0, 1), {}, { school_id: 'sch', class_id: 'c', date: 'd', term_id: null })[0],
    ).not.toHaveProperty('term_id')
  })

  it('writes only the students the panel marked', () => {
    const base = { school_id: 'sch', class_id: 'c', date: 'd', term_id: null, marked_by: 'me' }
    expect(panelRows(roster, {}, base)).toEqual([])
    expect(panelRows(roster, { s1: 'late', s2: 'present' }, base).map((r) => r.student_id)).toEqual(['s1', 's2'])
  })
})

describe('register CSV', () => {
  it('writes the header, one row per student and a file name from the class and date', () => {
    const { text, fileName } = attendanceCsv(
      [
        { id: 'a', first_name: 'Ada', last_name: 'Obi, Jr' },
        { id: 'b', first_name: '=cmd', last_name: '' },
      ],
      { a: 'late' },
      tallyByStudent([
        { student_id: 'a', status: 'present', count: 1 },
        { student_id: 'a', status: 'excused', count: 1 },
      ]),
      'Form 1  A',
      '2026-03-02',
    )
    expect(fileName).toBe('attendance-form-1-a-2026-03-02.csv')
    expect(text.split('\n')).toEqual([
      'Student,Status,Days marked,Present,Absent,Late,Excused,Attendance %',
      '"Ada Obi, Jr",late,2,1,0,0,1,100',
      `"'=cmd",,0,0,0,0,0,`,
    ])
  })

  it('writes only the header without a class', () => {
    expect(attendanceCsv([], {}, new Map(), 'Class', '2026-03-02')).toEqual({
      text: 'Student,Status,Days marked,Present,Absent,Late,Excused,Attendance %',
      fileName: 'attendance-class-2026-03-02.csv',
    })
  })
})

describe('the term of a register day', () => {
  const terms = [
    { id: 't1', start_date: '2026-09-01', end_date: '2026-12-15', is_current: true },
    { id: 't2', start_date: '2027-01-05', end_date: '2027-03-31' },
    { id: 'open', start_date: '2027-04-15', end_date: null },
  ]
  it.each([
    ['the first day of a term', '2026-09-01', 't1'],
    ['the last day of a term', '2026-12-15', 't1'],
    ['a day of a term that is not the current one', '2027-02-10', 't2'],
    ['a day between terms, not the current term', '2026-12-20', null],
    ['a term without an end date', '2027-05-01', null],
    ['a text that is not a day', '2027-02-30', null],
  ])('%s', (_case, day, expected) => {
    expect(termForDay(terms, day)?.id ?? null).toBe(expected)
  })

  it('refuses only days after today', () => {
    expect([isFutureDay('2026-12-17', '2026-12-17'), isFutureDay('2026-12-18', '2026-12-17')]).toEqual([false, true])
  })
})
