// @vitest-environment happy-dom
import { act } from 'react'
import { createRoot } from 'react-dom/client'
import { describe, expect, it } from 'vitest'
import { changedKeys, mergeDrafts, useDrafts } from './drafts'

;(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true

type Drafts = ReturnType<typeof useDrafts<string>>

function renderDrafts(selection: string) {
  const result: { current: Drafts } = { current: undefined as unknown as Drafts }
  const root = createRoot(document.createElement('div'))
  function Harness({ selection }: { selection: string }) {
    result.current = useDrafts<string>(selection)
    return null
  }
  const rerender = (props: { selection: string }) => act(() => root.render(<Harness {...props} />))
  rerender({ selection })
  return { result, rerender, unmount: () => act(() => root.unmount()) }
}

describe('drafts over stored values', () => {
  it.each([
    [
      'a fresh read keeps what was typed',
      { a: 'present', b: 'present' },
      { b: 'absent' },
      { a: 'present', b: 'absent' },
      ['b'],
    ],
    [
      'new stored rows show under the drafts',
      { a: 'late', c: 'excused' },
      { b: 'absent' },
      { a: 'late', b: 'absent', c: 'excused' },
      ['b'],
    ],
    ['a draft equal to the stored value is no change', { a: 'present' }, { a: 'present' }, { a: 'present' }, []],
    ['an emptied stored mark is a change', { a: '12' }, { a: '' }, { a: '' }, ['a']],
  ])('%s', (_name, stored, drafts, shown, changed) => {
    expect(mergeDrafts(stored, drafts)).toEqual(shown)
    expect(changedKeys(stored, drafts)).toEqual(changed)
  })

  it('treats an empty draft where nothing is stored as no change', () => {
    expect(changedKeys({}, { a: '' }, '')).toEqual([])
  })

  it('drops the drafts when the selection changes, and keeps them across re-renders of the same one', () => {
    const { result, rerender, unmount } = renderDrafts('c1|2026-03-02')
    act(() => result.current.setDraft('a', 'absent'))
    rerender({ selection: 'c1|2026-03-02' })
    expect(result.current.drafts).toEqual({ a: 'absent' })
    rerender({ selection: 'c2|2026-03-02' })
    expect(result.current.drafts).toEqual({})
    act(() => result.current.setDrafts({ b: 'late' }))
    expect(result.current.drafts).toEqual({ b: 'late' })
    act(() => result.current.clearDrafts())
    expect(result.current.drafts).toEqual({})
    unmount()
  })
})
