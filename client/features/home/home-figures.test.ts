import { describe, expect, it } from 'vitest'
import type { AdminFigureInput } from './home-figures'
import { adminFigures, selectedChild, submittableCode, normaliseInviteCode, teacherWeek } from './home-figures'

// 10:00 local time, so the local day is 2026-03-10 whatever the zone.
const NOW = new Date(2026, 2, 10, 10, 0)
const TODAY = '2026-03-10'

const base = { todayCounts: [], invoices: [], charges: [], payments: [], now: NOW }

describe('adminFigures', () => {
  it('rates the day by its present records only', () => {
    const figures = adminFigures({
      ...base,
      todayCounts: [
        { status: 'present', count: 7 },
        { status: 'late', count: 1 },
        { status: 'absent', count: 2 },
      ],
    })
    expect(figures).toMatchObject({ today: TODAY, markedToday: 10, attendanceRate: 70 })
    expect(adminFigures(base)).toMatchObject({ markedToday: 0, attendanceRate: null })
  })

  it('takes the local calendar day just after midnight', () => {
    expect(adminFigures({ ...base, now: new Date(2026, 2, 11, 0, 30) }).today).toBe('2026-03-11')
  })

  it.each([
    {
      name: 'overpaid invoices clamp at 0 outstanding',
      invoices: [{ total: 60000 }, { total: '40000' }],
      charges: [],
      payments: [{ amount: 120000, invoice_id: 'i1' }],
      expected: { collected: 120000, outstanding: 0, collectionRate: 100 },
    },
    {
      name: 'a third collected',
      invoices: [{ total: 300000 }],
      charges: [],
      payments: [{ amount: 100000, invoice_id: 'i1' }],
      expected: { collected: 100000, outstanding: 200000, collectionRate: 33 },
    },
    {
      name: 'nothing billed or paid gives no rate',
      invoices: [],
      charges: [],
      payments: [],
      expected: { collected: 0, outstanding: 0, collectionRate: null },
    },
    {
      // Term payments must not settle invoices, nor invoice payments term charges.
      name: 'each ledger is settled by its own payments',
      invoices: [{ total: 100000 }],
      charges: [{ amount_due: 50000, discount_amount: 10000 }],
      payments: [
        { amount: 150000, term_id: 't1' },
        { amount: 20000, invoice_id: 'i1' },
      ],
      expected: { collected: 170000, outstanding: 80000, collectionRate: 68 },
    },
    {
      name: 'missing and empty amounts count 0; a payment of neither ledger is ignored',
      invoices: [{ total: null }, { total: '' }, { total: 1000 }],
      charges: [],
      payments: [{ amount: '', invoice_id: 'i1' }, { amount: 500 }],
      expected: { collected: 0, outstanding: 1000, collectionRate: 0 },
    },
  ])('$name', ({ invoices, charges, payments, expected }) => {
    // Loose rows on purpose: blank and textual amounts must not break the figures.
    const ledgers = { invoices, charges, payments } as unknown as Pick<
      AdminFigureInput,
      'invoices' | 'charges' | 'payments'
    >
    expect(adminFigures({ ...base, ...ledgers })).toMatchObject(expected)
  })
})

describe('teacherWeek', () => {
  const slot = (id: string, day: number, teacher: string | null, klass = 'c-other') => ({
    id,
    day_of_week: day,
    teacher_id: teacher,
    class_id: klass,
  })

  it('keeps only the teacher’s periods, Monday first and Sunday last, each day in query order', () => {
    const slots = [
      slot('sun', 0, 'me'),
      slot('mon-2', 1, 'me'),
      slot('mon-other', 1, 'someone-else', 'c-mine'),
      slot('mon-1', 1, 'me'),
      slot('wed-class', 3, null, 'c-mine'),
      slot('wed-foreign', 3, null, 'c-other'),
    ]
    const week = teacherWeek(slots, 'me', new Set(['c-mine']))
    expect(week.map((entry) => [entry.day, entry.slots.map((s) => s.id)])).toEqual([
      [1, ['mon-2', 'mon-1']],
      [3, ['wed-class']],
      [0, ['sun']],
    ])
  })

  it('is empty when none of the school’s periods are the teacher’s', () => {
    expect(teacherWeek([slot('x', 2, 'other')], 'me', new Set())).toEqual([])
  })
})

describe('selectedChild', () => {
  const links = (...ids: string[]) => ids.map((student_id) => ({ student_id }))
  it.each([
    { name: 'nothing while the list is unknown', current: null, list: undefined, expected: null },
    { name: 'the first link once known', current: null, list: links('a', 'b'), expected: 'a' },
    { name: 'keeps the choice when a child is added', current: 'b', list: links('a', 'b', 'c'), expected: 'b' },
    { name: 'keeps the choice when a new child sorts first', current: 'a', list: links('z', 'a'), expected: 'a' },
  ])('$name', ({ current, list, expected }) => {
    expect(selectedChild(current, list)).toBe(expected)
  })
})

describe('invite code entry', () => {
  it.each([
    ['abcd1', null],
    ['  abc12  ', null],
    ['abcd12', 'ABCD12'],
    ['  abcd1234 ', 'ABCD1234'],
  ])('%j submits %j', (typed, expected) => {
    expect(submittableCode(typed)).toBe(expected)
  })
  it('upper-cases what is typed', () => {
    expect(normaliseInviteCode('ab12cd')).toBe('AB12CD')
  })
})
