import { describe, expect, it } from 'vitest'
import {
  generateInviteCode,
  INVITE_CODE_ALPHABET,
  inviteExpiry,
  inviteLink,
  inviteStatus,
  relationshipValue,
} from './invite-code'

describe('generateInviteCode', () => {
  it.each([
    ['zeros', 0, 'AAAAAAAA'],
    ['largest value', 2 ** 32 - 1, '99999999'],
    ['value 31 + 32k', 31 + 32 * 1000, '99999999'],
    ['value 8 (no I)', 8, 'JJJJJJJJ'],
  ])('maps %s by value mod 32', (_label, value, expected) => {
    expect(generateInviteCode((v) => v.fill(value))).toBe(expected)
  })

  it('draws 8 symbols from the alphabet, never I, O, 0 or 1', () => {
    for (let i = 0; i < 200; i += 1) {
      const code = generateInviteCode()
      expect(code).toMatch(/^[A-HJ-NP-Z2-9]{8}$/)
      for (const char of code) expect(INVITE_CODE_ALPHABET).toContain(char)
    }
  })
})

describe('invite status and expiry', () => {
  const now = new Date('2026-03-01T12:00:00.000Z')
  it('expires exactly 604,800,000 ms after creation', () => {
    expect(inviteExpiry(now)).toBe('2026-03-08T12:00:00.000Z')
  })

  it.each([
    ['used beats expired', { used_at: '2026-02-01T00:00:00Z', expires_at: '2026-02-02T00:00:00Z' }, 'used'],
    ['past expiry', { used_at: null, expires_at: '2026-03-01T11:59:59Z' }, 'expired'],
    ['still valid', { used_at: null, expires_at: '2026-03-01T12:00:00Z' }, 'active'],
  ])('%s', (_label, invite, status) => {
    expect(inviteStatus(invite, now)).toBe(status)
  })

  it('links to the sign-up page of the role with the code', () => {
    expect(inviteLink('/parent-signup', 'ABCD2345', 'https://app.example')).toBe(
      'https://app.example/parent-signup?invite=ABCD2345',
    )
  })

  it.each([
    ['  Mother ', 'Mother'],
    ['   ', null],
    ['', null],
  ])('relationship %j is stored as %j', (text, stored) => {
    expect(relationshipValue(text)).toBe(stored)
  })
})
