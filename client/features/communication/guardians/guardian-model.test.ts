import { describe, expect, it } from 'vitest'
import { contactLine, guardianValues } from './guardian-model'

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
})
