import { describe, expect, it } from 'vitest'
import { cn } from './cn'

describe('cn', () => {
  it.each([
    [['p-4', 'p-2'], 'p-2'],
    [['px-2 py-1', 'p-3'], 'p-3'],
    [['bg-primary text-sm', 'bg-destructive'], 'text-sm bg-destructive'],
    [['h-9', false, null, undefined, '', { 'w-full': true, hidden: false }], 'h-9 w-full'],
    [[['rounded-md', ['border']], 'rounded-lg'], 'border rounded-lg'],
    [['bg-sky/20', 'bg-gold'], 'bg-gold'],
    [['text-muted-foreground', 'text-lg'], 'text-muted-foreground text-lg'],
  ])('%j -> %s', (inputs, expected) => {
    expect(cn(...inputs)).toBe(expected)
  })
})
