import { describe, expect, it } from 'vitest'
import { linkOrigin } from './public-origin'

describe('link origin', () => {
  it.each([
    [
      'a browser keeps its own origin',
      'http://127.0.0.1:5173',
      false,
      'https://app.talvo.example',
      'http://127.0.0.1:5173',
    ],
    [
      'the shell uses the public web origin',
      'talvo://localhost',
      true,
      'https://app.talvo.example/',
      'https://app.talvo.example',
    ],
    ['the shell without the setting keeps its own', 'talvo://localhost', true, undefined, 'talvo://localhost'],
  ])('%s', (_, page, desktop, publicOrigin, expected) => {
    expect(linkOrigin(page, desktop, publicOrigin)).toBe(expected)
  })
})
