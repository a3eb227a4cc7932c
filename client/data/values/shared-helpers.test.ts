import { afterEach, describe, expect, it, vi } from 'vitest'
import { csvCell, csvFileName, csvText, csvUnguard } from './csv'
import { parseCsv } from '../../features/people/import/student-csv'
import { addLocalDays, localDateIso, parseLocalDate, todayLocal } from './local-date'
import { round2, wholePercent } from './rounding'
import { attendanceTone } from '../../ui/attendance-meter'

describe('csvCell', () => {
  it.each([
    [null, ''],
    [undefined, ''],
    [0, '0'],
    [-5, '-5'],
    [12.5, '12.5'],
    ['plain', 'plain'],
    ['a,b', '"a,b"'],
    ['say "hi"', '"say ""hi"""'],
    ['two\nlines', '"two\nlines"'],
    ['carriage\rreturn', '"carriage\rreturn"'],
    ['=SUM(A1:A2)', `"'=SUM(A1:A2)"`],
    ['+33 6 12', '+33 6 12'],
    ['+237 (6) 70-00.00/22', '+237 (6) 70-00.00/22'],
    ['+1+1', `"'+1+1"`],
    ['-2 A1', `"'-2 A1"`],
    ['+', `"'+"`],
    ['-minus', `"'-minus"`],
    ['@cmd', `"'@cmd"`],
    ['\tindent', `"'\tindent"`],
    ['\rstart', `"'\rstart"`],
    ['=HYPERLINK("x")', `"'=HYPERLINK(""x"")"`],
    [true, 'true'],
  ])('%j gives %j', (value, expected) => {
    expect(csvCell(value)).toBe(expected)
  })

  it('reads back every cell it writes unchanged once the guard is taken off', () => {
    const cells = ['=SUM(A1:A2)', '+237 670000022', '-minus', '@cmd', '\tindent', "'quoted", "it's", 'a,"b"', '+1+1']
    const [read] = parseCsv(csvText(cells, []))
    expect(read?.map(csvUnguard)).toEqual(cells)
  })

  it('joins a header and rows with line feeds and no final line feed', () => {
    expect(
      csvText(
        ['a', 'b'],
        [
          ['x,y', 1],
          [null, '=1'],
        ],
      ),
    ).toBe(`a,b\n"x,y",1\n,"'=1"`)
  })

  it('names files by kind and UTC day', () => {
    expect(csvFileName('students', new Date('2026-03-01T23:30:00Z'))).toBe('students-2026-03-01.csv')
  })
})

describe('local dates', () => {
  afterEach(() => vi.unstubAllEnvs())

  it('takes the local calendar day, not the UTC one', () => {
    // 23:30 local on 1 March is already 2 March in UTC east of Greenwich's evening.
    const lateEvening = new Date(2026, 2, 1, 23, 30)
    expect(todayLocal(lateEvening)).toBe('2026-03-01')
    expect(localDateIso(new Date(2026, 0, 5, 0, 0))).toBe('2026-01-05')
  })

  it.each([
    ['2026-02-28', 1, '2026-03-01'],
    ['2024-02-28', 1, '2024-02-29'],
    ['2026-03-28', 2, '2026-03-30'],
    ['2026-10-24', 2, '2026-10-26'],
    ['2026-01-01', -1, '2025-12-31'],
  ])('%s plus %i days is %s', (day, days, expected) => {
    expect(addLocalDays(day, days)).toBe(expected)
  })

  it.each(['2026-02-30', '2026-13-01', '26-01-01', 'today', ''])('refuses %j as a day', (text) => {
    expect(parseLocalDate(text)).toBeNull()
  })
})

describe('rounding', () => {
  it.each([
    [1.005, 1],
    [2.675, 2.68],
    [12.345, 12.35],
    [-1.5, -1.5],
    [10, 10],
  ])('round2(%d) is %d', (value, expected) => {
    expect(round2(value)).toBe(expected)
  })

  it.each([
    [1, 2, 50],
    [1, 8, 13],
    [2, 3, 67],
    [1, 200, 1],
    [0, 5, 0],
    [3, 0, null],
  ])('%i of %i is %j %', (part, whole, expected) => {
    expect(wholePercent(part, whole)).toBe(expected)
  })
})

describe('attendanceTone', () => {
  it.each([
    [100, 'sky'],
    [90, 'sky'],
    [89, 'gold'],
    [75, 'gold'],
    [74, 'destructive'],
    [0, 'destructive'],
  ])('%i %% is %s', (rate, tone) => {
    expect(attendanceTone(rate)).toBe(tone)
  })
})
