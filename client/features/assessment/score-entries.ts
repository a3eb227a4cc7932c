// Typed scores of one selection (an assessment, or a subject and type in the current term):
// drafts over the stored scores, the range check of each and the scores a save writes.
import { useCallback, useState } from 'react'
import { changedKeys, mergeDrafts, useDrafts } from './drafts'
import type { CheckMessage } from './marks-checks'
import { scoresToSave } from './marks-checks'

export function useScoreEntries(selection: string, stored: Readonly<Record<string, string>>) {
  const { drafts, setDraft, clearDrafts } = useDrafts<string>(selection)
  const [checked, setChecked] = useState<{ selection: string; errors: Record<string, CheckMessage> }>({
    selection,
    errors: {},
  })
  const errors = checked.selection === selection ? checked.errors : {}
  const entries = mergeDrafts(stored, drafts)

  const setEntry = useCallback(
    (studentId: string, value: string) => {
      setDraft(studentId, value)
      setChecked((prev) => {
        const { [studentId]: _fixed, ...rest } = prev.selection === selection ? prev.errors : {}
        return { selection, errors: rest }
      })
    },
    [selection, setDraft],
  )

  /** What `compute` makes of the entries, or null when it found an entry out of range (shown beside it). */
  const collectWith = <R extends { errors: Record<string, CheckMessage> }>(
    compute: (current: Readonly<Record<string, string>>) => R,
  ): R | null => {
    const result = compute(entries)
    setChecked({ selection, errors: result.errors })
    return Object.keys(result.errors).length > 0 ? null : result
  }

  /** The scores to write for these students, or null when an entry is out of range (shown beside it). */
  const collect = (studentIds: readonly string[], max: number) =>
    collectWith((current) => scoresToSave(studentIds, current, stored, max))?.scores ?? null

  return {
    entries,
    errors,
    unsaved: changedKeys(stored, drafts, '').length > 0,
    setEntry,
    collect,
    collectWith,
    clearDrafts,
  }
}
