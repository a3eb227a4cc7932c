// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { applyBrandColours } from './brand-colours'

const read = (root: HTMLElement) =>
  ['--primary', '--ring', '--sky', '--gold'].map((name) => root.style.getPropertyValue(name))

describe('brand colours', () => {
  it("recolours primary, ring and sky from the primary alone and keeps the theme's gold", () => {
    const root = document.createElement('div')
    const undo = applyBrandColours(root, { brand_primary: '#047857', brand_accent: null })
    expect(read(root)).toEqual(['#047857', '#047857', '#047857', ''])
    undo()
    expect(read(root)).toEqual(['', '', '', ''])
  })

  it('sets the accent as gold, and leaves the theme alone without colours', () => {
    const root = document.createElement('div')
    applyBrandColours(root, { brand_primary: '#5b21b6', brand_accent: '#22d3ee' })
    expect(read(root)).toEqual(['#5b21b6', '#5b21b6', '#5b21b6', '#22d3ee'])
    const bare = document.createElement('div')
    applyBrandColours(bare, {})
    expect(bare.getAttribute('style') ?? '').toBe('')
  })
})
