import { describe, expect, it } from 'vitest'
import type { OutstandingRow } from './fee-math'
import {
  balancesCsv,
  balancesEmptyKey,
  filterBalances,
  filterInvoices,
  financeFigures,
  invoicePaid,
  invoiceStanding,
  outstandingFigures,
  paymentsCsv,
  receiptFigures,
} from './ledger-figures'

const row = (name: string, billed: number, paid: number, grade: string | null = null): OutstandingRow => ({
  studentId: name,
  name,
  grade,
  billed,
  paid,
  balance: billed - paid,
})

describe('the outstanding-fees page', () => {
  const rows = [row('Ada Obi', 100, 20, 'Form 1'), row('Ben "Junior" Tall', 50, 50), row('Cy Low', 40, 60)]

  it('counts an overpaid student as settled and adds nothing to what is owed', () => {
    expect(outstandingFigures(rows)).toEqual({ billed: 190, collected: 130, owed: 80, debtors: 1, settled: 2, pct: 68 })
    expect(outstandingFigures([]).pct).toBeNull()
  })

  it.each([
    ['outstanding', '', ['Ada Obi']],
    ['paid', '', ['Ben "Junior" Tall', 'Cy Low']],
    ['all', '  LOW ', ['Cy Low']],
    ['outstanding', 'zzz', []],
  ] as const)('filter %s with search %j shows %j', (filter, search, names) => {
    expect(filterBalances(rows, filter, search).map((r) => r.name)).toEqual(names)
  })

  it('chooses the empty text by the filter, not the search', () => {
    expect(balancesEmptyKey(0, 'outstanding')).toBe('app.fees.empty.noneBilled')
    expect(balancesEmptyKey(3, 'outstanding')).toBe('app.fees.empty.allPaid')
    expect(balancesEmptyKey(3, 'all')).toBe('app.fees.empty.noMatch')
  })

  it('exports quoted names, grades with commas intact and negative balances', () => {
    const csv = balancesCsv(
      ['Student', 'Level', 'Billed', 'Paid', 'Outstanding'],
      [row('Ben "Junior" Tall', 50, 50, 'Form 1, B'), row('=cmd', 40, 60)],
    )
    expect(csv).toBe(
      'Student,Level,Billed,Paid,Outstanding\n"Ben ""Junior"" Tall","Form 1, B",50,50,0\n"\'=cmd",,40,60,-20',
    )
  })
})

describe('the invoice ledger', () => {
  const invoice = (id: string, total: number, first = 'Ada', reference = `INV-00000${id}`) => ({
    id,
    total,
    reference,
    students: { first_name: first, last_name: 'Obi' },
  })
  // The grouped read's rows: one per invoice id, with its payments' sum and count.
  const sums = (...groups: [string | null, number, number][]) =>
    invoicePaid(groups.map(([invoice_id, paid, count]) => ({ invoice_id, paid, count })))

  it.each([
    [50000, [20000], 'part-paid', 30000],
    [50000, [20000, 30000], 'paid', 0],
    [50000, [], 'unpaid', 50000],
    [0, [], 'paid', 0],
    [100, [150], 'paid', -50],
  ])('an invoice of %d with payments %j is %s', (total, amounts, status, balance) => {
    const paid = amounts.reduce((sum, a) => sum + a, 0)
    const standing = invoiceStanding(
      invoice('1', total),
      sums(...(amounts.length ? [['1', paid, amounts.length] as [string, number, number]] : [])),
    )
    expect(standing.status).toBe(status)
    expect(standing.balance).toBe(balance)
  })

  it('keeps term-ledger payments out of every invoice total and rate', () => {
    const invoices = [invoice('1', 100), invoice('2', 300)]
    // Term payments come grouped under no invoice; a stored empty id is no invoice either; a payment on a
    // deleted invoice still counts as collected, as it did when every payment was read.
    const payments = sums(['1', 60, 2], ['2', 50, 1], [null, 5000, 40], ['', 7, 1], ['gone', 40, 1])
    expect(financeFigures(invoices, payments)).toEqual({
      billed: 400,
      collected: 150,
      outstanding: 250,
      rate: 38,
      unpaid: 2,
      paymentCount: 4,
    })
    expect(financeFigures([], payments).rate).toBe(0)
  })

  it.each([
    ['all', '', ['1', '2', '3']],
    ['unpaid', '', ['2']],
    ['paid', '', ['1', '3']],
    ['all', 'bea', ['3']],
    ['all', ' inv-000002 ', ['2']],
  ] as const)('filter %s with search %j keeps %j', (filter, search, ids) => {
    const invoices = [invoice('1', 100), invoice('2', 300), invoice('3', 0, 'Bea')]
    expect(filterInvoices(invoices, sums(['1', 100, 1]), filter, search).map((i) => i.id)).toEqual(ids)
  })

  it('exports every payment with its UTC day and the name quoted where needed', () => {
    const csv = paymentsCsv(
      ['Receipt', 'Student', 'Method', 'Amount', 'Paid at'],
      [
        {
          receipt_number: 'RCP-000002',
          students: { first_name: 'Ada', last_name: 'O"Brien' },
          method: 'bank transfer',
          amount: 2500,
          paid_at: '2026-01-03T23:30:00-02:00',
        },
        { receipt_number: null, students: null, method: 'cash', amount: 100, paid_at: null },
      ],
    )
    expect(csv).toBe(
      'Receipt,Student,Method,Amount,Paid at\nRCP-000002,"Ada O""Brien",bank transfer,2500,2026-01-04\n,,cash,100,',
    )
  })
})

describe('receipt figures', () => {
  const p = (amount: number, paid_at: string) => ({ amount, paid_at })
  const payments = [
    p(100, '2026-01-10T12:00:00Z'),
    p(50, '2026-01-05T12:00:00Z'),
    p(30, '2026-01-10T12:00:00Z'),
    p(70, '2026-02-01T12:00:00Z'),
  ]

  it.each([
    ['the earliest payment counts only itself', payments[1]!, 50],
    ['payments at the same time count each other', payments[0]!, 180],
    ['a later-dated payment is never counted early', payments[2]!, 180],
    ['the last counts all', payments[3]!, 250],
  ])('%s', (_name, payment, paidToDate) => {
    expect(receiptFigures(payment, 200, payments).paidToDate).toBe(paidToDate)
  })

  it('reports an overpayment as a negative balance, which the page shows as 0', () => {
    expect(receiptFigures(payments[3]!, 200, payments).balanceAfter).toBe(-50)
  })
})
