import { describe, expect, it } from 'vitest'
import { EMPTY_LINK, contactLine, guardianValues, linkValues, recordName } from './guardian-model'

describe('guardians', () => {
  it('joins the contact details that are present', () => {
    expect(contactLine({ email: 'a@x.org', phone: '+1' })).toBe('a@x.org · +1')
    expect(contactLine({ email: null, phone: '+1' })).toBe('+1')
    expect(contactLine({ email: '', phone: null })).toBeNull()
  })

  it('trims the name, stores blank details as null, and needs a name and a school', () => {
    expect(guardianValues({ full_name: ' Rose ', email: '', phone: ' 6 ' }, 's')).toEqual({
      school_id: 's',
      full_name: 'Rose',
      email: null,
      phone: ' 6 ',
    })
    expect(guardianValues({ full_name: '  ', email: '', phone: '' }, 's')).toBeNull()
    expect(guardianValues({ full_name: 'Rose', email: '', phone: '' }, null)).toBeNull()
  })

  it('links a student to a guardian only when the school and both people are chosen', () => {
    const full = { student_id: 'st', guardian_id: 'g', relationship: 'Aunt' }
    expect(linkValues(full, 's')).toEqual({ school_id: 's', ...full })
    expect(linkValues({ ...full, student_id: '' }, 's')).toBeNull()
    expect(linkValues({ ...full, guardian_id: '' }, 's')).toBeNull()
    expect(linkValues(full, undefined)).toBeNull()
    expect(EMPTY_LINK.relationship).toBe('Parent')
  })

  it.each([
    [{ first_name: 'Ada', last_name: 'Obi' }, ['first_name', 'last_name'], 'Ada Obi'],
    [{ first_name: 'Ada', last_name: null }, ['first_name', 'last_name'], 'Ada'],
    [{ full_name: 'Rose' }, ['full_name'], 'Rose'],
    [null, ['full_name'], ''],
    ['text', ['full_name'], ''],
  ])('names the embedded row %j', (record, fields, expected) => {
    expect(recordName(record, ...fields)).toBe(expected)
  })
})
