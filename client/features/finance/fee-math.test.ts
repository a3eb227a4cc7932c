import { describe, expect, it } from 'vitest'
import {
  chargeAmount,
  chargeAmountProblem,
  chargeTotals,
  feeItemAmountProblem,
  foldOutstanding,
  methodLabel,
  netFee,
  noonLocalIso,
  paymentTime,
  sortByPaymentTime,
  sumPaid,
  totalNet,
  validDiscount,
  validPaymentAmount,
} from './fee-math'

describe('money functions', () => {
  it.each([
    [{ amount_due: 100, discount_amount: 150 }, 0],
    [{ amount_due: 100 }, 100],
    [{ amount_due: '250', discount_amount: null }, 250],
    [{ amount_due: 100, discount_amount: '' }, 100],
    [{ amount_due: 'abc', discount_amount: 5 }, 0],
  ])('netFee(%j) = %d', (charge, net) => {
    expect(netFee(charge)).toBe(net)
  })

  it('totals stop each charge at 0, so an oversized discount never lowers the other charges', () => {
    const charges = [
      { amount_due: 100, discount_amount: 150 },
      { amount_due: 100, discount_amount: 0 },
    ]
    expect(totalNet(charges)).toBe(100)
    expect(totalNet([])).toBe(0)
    expect(chargeTotals(charges)).toEqual({ billed: 200, discounts: 100, owed: 100 })
    expect(sumPaid([{ amount: 5 }, {}, { amount: '2.5' }])).toBe(7.5)
  })

  it('payment time falls back from paid_at to created_at to 0, and sorting keeps ties in order', () => {
    const a = { id: 'a', paid_at: '2026-01-03T12:00:00Z' }
    const b = { id: 'b', paid_at: null, created_at: '2026-01-02T00:00:00Z' }
    const c = { id: 'c' }
    const d = { id: 'd', paid_at: '2026-01-03T12:00:00Z' }
    expect(paymentTime(b)).toBe(Date.parse('2026-01-02T00:00:00Z'))
    expect(paymentTime(c)).toBe(0)
    expect(sortByPaymentTime([a, b, c, d]).map((p) => p.id)).toEqual(['c', 'b', 'a', 'd'])
  })

  it.each([
    ['100', 100],
    ['0.5', 0.5],
    ['0', null],
    ['-3', null],
    ['', null],
    ['abc', null],
  ])('a payment amount of %j is %j', (text, amount) => {
    expect(validPaymentAmount(text)).toBe(amount)
  })

  it.each([
    ['', 100, 0],
    ['40', 100, 40],
    ['100', 100, 100],
    ['150', 100, null],
    ['-1', 100, null],
    ['x', 100, null],
  ])('a discount of %j on %d is %j', (text, due, discount) => {
    expect(validDiscount(text, due)).toBe(discount)
  })

  it.each([
    ['', 5000, 5000],
    ['0', 5000, 5000],
    ['1200', 5000, 1200],
    ['', undefined, 0],
  ])('a charge typed %j for an item of %j is %d', (typed, item, amount) => {
    expect(chargeAmount(typed, item)).toBe(amount)
  })

  it('stores a payment day at local noon, so it reads as the same day here', () => {
    const stored = noonLocalIso('2026-03-03')!
    const back = new Date(stored)
    expect([back.getFullYear(), back.getMonth(), back.getDate(), back.getHours()]).toEqual([2026, 2, 3, 12])
    expect(noonLocalIso('03/03/2026')).toBeNull()
  })

  it('labels term-ledger methods and shows any other method as stored', () => {
    expect(methodLabel('bank_transfer')).toBe('Bank transfer')
    expect(methodLabel('mobile money')).toBe('mobile money')
    expect(methodLabel(null)).toBe('')
  })
})

describe('foldOutstanding', () => {
  const student = (first: string, last: string, grade: string | null = null) => ({
    first_name: first,
    last_name: last,
    grade_level: grade,
  })

  it('opens a row with the first charge, ignores payments without a charge, and sorts by balance', () => {
    const rows = foldOutstanding(
      [
        { student_id: 's1', amount_due: 100, students: student('Ada', 'Obi', 'Form 1') },
        { student_id: 's2', amount_due: 50, discount_amount: 10, students: student('', '') },
        { student_id: 's1', amount_due: 30, discount_amount: 50, students: student('Ada', 'Obi', 'Form 1') },
        { student_id: 's3', amount_due: 40, students: student('Ben', 'Tall') },
        { student_id: 's4', amount_due: 40, students: student('Cy', 'Low') },
      ],
      [
        { student_id: 's1', amount: 20 },
        { student_id: 's3', amount: 70 },
        { student_id: 'nobody', amount: 999 },
      ],
    )
    expect(rows).toEqual([
      { studentId: 's1', name: 'Ada Obi', grade: 'Form 1', billed: 100, paid: 20, balance: 80 },
      { studentId: 's2', name: 'Student', grade: null, billed: 40, paid: 0, balance: 40 },
      { studentId: 's4', name: 'Cy Low', grade: null, billed: 40, paid: 0, balance: 40 },
      { studentId: 's3', name: 'Ben Tall', grade: null, billed: 40, paid: 70, balance: -30 },
    ])
  })
})

describe('amount rules (XAF has no fractions; a charge is never 0 or a credit)', () => {
  it.each([
    ['', null],
    ['abc', null],
    ['0', null],
    ['15000', null],
    ['1500.5', 'whole'],
    ['-100', 'notNegative'],
    ['-0.5', 'notNegative'],
  ])('fee item amount %j → %s', (typed, problem) => {
    expect(feeItemAmountProblem(typed)).toBe(problem)
  })

  it.each([
    [5000, null],
    [1, null],
    [0, 'positive'],
    [-5000, 'positive'],
    [Number.NaN, 'positive'],
    [99.5, 'whole'],
  ])('charge amount %d → %s', (amount, problem) => {
    expect(chargeAmountProblem(amount)).toBe(problem)
  })

  it('a fractional discount is refused like one above the amount due', () => {
    expect(validDiscount('10.5', 100)).toBeNull()
    expect(validDiscount('10', 100)).toBe(10)
  })
})
