import { describe, expect, it } from 'vitest'
import { iconAt, initials, telHref } from './catalogue-list'

describe('public page rules', () => {
  it('gives item i the i-th icon and every item beyond the list the default', () => {
    const icons = ['lock', 'eye'] as const
    expect([0, 1, 2, 7].map((i) => iconAt<string>(icons, 'shield-check', i))).toEqual([
      'lock',
      'eye',
      'shield-check',
      'shield-check',
    ])
  })

  it('dials the displayed number without any white space', () => {
    expect(telHref('+237 650 00 00 00')).toBe('tel:+237650000000')
    expect(telHref(' +1\t555\u00a0010 ')).toBe('tel:+1555010')
  })

  it.each([
    ['Mrs. Grace Nkemelu', 'GN'],
    ['Ms. Aminata Diallo', 'AD'],
    ['Madonna', 'M'],
    ['  Dr.   Émile  Zola ', 'ÉZ'],
  ])('initials of %j are %j', (name, expected) => {
    expect(initials(name)).toBe(expected)
  })
})
