import { describe, expect, it } from 'vitest'
import {
  CURRENT_TERM,
  EMPTY_CHARGE,
  EMPTY_FEE_ITEM,
  EMPTY_INVOICE,
  EVERY_CLASS,
  chargeValues,
  feeItemValues,
  invoiceRows,
} from './fee-forms'

describe('fee item form', () => {
  it('writes every class as no class, the current term as its id, and an empty amount as 0', () => {
    const form = { ...EMPTY_FEE_ITEM, name: ' Tuition ' }
    expect(feeItemValues(form, 's1', 't1')).toEqual({
      school_id: 's1',
      name: 'Tuition',
      category: 'tuition',
      amount: 0,
      class_id: null,
      term_id: 't1',
    })
    expect(feeItemValues(form, 's1', null)?.term_id).toBeNull()
  })

  it('keeps a chosen class and term as they are', () => {
    const form = { name: 'Bus', category: 'transport', amount: '2500', classId: 'c1', termId: 't2' }
    expect(feeItemValues(form, 's1', 't1')).toMatchObject({ amount: 2500, class_id: 'c1', term_id: 't2' })
  })

  it.each([
    ['no school', { ...EMPTY_FEE_ITEM, name: 'Tuition' }, null],
    ['a blank name', { ...EMPTY_FEE_ITEM, name: '   ', classId: EVERY_CLASS, termId: CURRENT_TERM }, 's1'],
  ])('writes nothing with %s', (_case, form, school) => {
    expect(feeItemValues(form, school, 't1')).toBeNull()
  })
})

describe('student charge form', () => {
  const target = { schoolId: 's1', studentId: 'st1', termId: 't1' }
  const item = { id: 'f1', name: 'Books', amount: 4000 }

  it('charges a chosen fee item under its own name and amount unless another amount is typed', () => {
    const form = { ...EMPTY_CHARGE, itemId: 'f1', description: 'ignored' }
    expect(chargeValues(form, item, target)).toEqual({
      school_id: 's1',
      student_id: 'st1',
      term_id: 't1',
      fee_item_id: 'f1',
      description: 'Books',
      amount_due: 4000,
    })
    expect(chargeValues({ ...form, amount: '3500' }, item, target)?.amount_due).toBe(3500)
  })

  it('charges a one-off under its trimmed description', () => {
    const values = chargeValues({ ...EMPTY_CHARGE, description: ' Trip ', amount: '1500' }, undefined, target)
    expect(values).toMatchObject({ fee_item_id: null, description: 'Trip', amount_due: 1500 })
  })

  it.each([
    ['no school', { ...target, schoolId: undefined }, 'Trip'],
    ['no term', { ...target, termId: null }, 'Trip'],
    ['a one-off without text', target, '  '],
  ])('writes nothing with %s', (_case, where, description) => {
    expect(chargeValues({ ...EMPTY_CHARGE, description, amount: '10' }, undefined, where)).toBeNull()
  })
})

describe('invoice form', () => {
  const items = [{ id: 'f1', name: 'Tuition', amount: '75000' }]

  it('totals the invoice at the fee item amount, with one line for the item', () => {
    const rows = invoiceRows({ studentId: 'st1', itemId: 'f1', dueDate: '' }, items, 's1', '2026-01-01T00:00:00.000Z')
    expect(rows).toEqual({
      invoice: {
        school_id: 's1',
        student_id: 'st1',
        total: 75000,
        due_date: null,
        issued_at: '2026-01-01T00:00:00.000Z',
      },
      line: { school_id: 's1', fee_item_id: 'f1', description: 'Tuition', amount: 75000 },
    })
  })

  it.each([
    ['no school', { studentId: 'st1', itemId: 'f1', dueDate: '' }, null],
    ['no student', { ...EMPTY_INVOICE, itemId: 'f1' }, 's1'],
    ['an item that is gone', { studentId: 'st1', itemId: 'f9', dueDate: '' }, 's1'],
  ])('issues nothing with %s', (_case, form, school) => {
    expect(invoiceRows(form, items, school, '2026-01-01T00:00:00.000Z')).toBeNull()
  })
})
