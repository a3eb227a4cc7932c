// Typed but unsaved entries of the entry screens (register, gradebook, marks panel). Only what
// the user typed is kept; what the screen shows is the stored values with those drafts on top,
// so a re-read (every desktop sync run invalidates every query) never wipes a half-typed entry,
// and a change of selection starts from the stored values again.
import { useCallback, useMemo, useState } from 'react'

export type Entries<V> = Readonly<Record<string, V>>

/** Stored values with the drafts over them. */
export function mergeDrafts<V>(stored: Entries<V>, drafts: Entries<V>): Record<string, V> {
  return { ...stored, ...drafts }
}

/** The keys whose draft differs from what is stored (a draft typed back to the stored value is not a change). */
export function changedKeys<V>(stored: Entries<V>, drafts: Entries<V>, emptyValue?: V): string[] {
  return Object.keys(drafts).filter((key) => {
    const before = key in stored ? stored[key] : emptyValue
    return drafts[key] !== before
  })
}

interface DraftState<V> {
  selection: string
  drafts: Record<string, V>
}

/**
 * Drafts that belong to one selection (class and date, assessment, subject and type): drafts
 * made under another selection are dropped when it changes.
 */
export function useDrafts<V>(selection: string) {
  const [state, setState] = useState<DraftState<V>>({ selection, drafts: {} })
  const drafts = state.selection === selection ? state.drafts : (EMPTY as Record<string, V>)
  const setDraft = useCallback(
    (key: string, value: V) =>
      setState((prev) => ({
        selection,
        drafts: { ...(prev.selection === selection ? prev.drafts : {}), [key]: value },
      })),
    [selection],
  )
  const setDrafts = useCallback(
    (values: Record<string, V>) =>
      setState((prev) => ({ selection, drafts: { ...(prev.selection === selection ? prev.drafts : {}), ...values } })),
    [selection],
  )
  const clearDrafts = useCallback(() => setState({ selection, drafts: {} }), [selection])
  return useMemo(() => ({ drafts, setDraft, setDrafts, clearDrafts }), [drafts, setDraft, setDrafts, clearDrafts])
}

const EMPTY: Record<string, never> = {}
