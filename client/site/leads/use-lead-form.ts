import { useCallback, useReducer, useRef } from 'react'
import { submitLead, type LeadSubmission } from '../../core/server/operations'
import { failureText, isAccepted, leadFormReducer, type LeadFormState } from './lead-form'

export interface LeadForm<T> {
  state: LeadFormState
  /**
   * Sends the payload (null: the input is invalid) and tells whether the backend accepted it;
   * a call while one is in flight sends nothing.
   */
  submit(payload: T | null): Promise<boolean>
  /** A keystroke: clears a shown error. */
  edit(): void
  /** Back to an empty, usable form after a success. */
  reset(): void
}

const sendLead = (submission: LeadSubmission) => submitLead({ data: submission })

/** One public form's sending: the state machine and the lock against a double submit. */
export function useLeadForm<T = LeadSubmission>(
  send: (payload: T) => Promise<unknown> = sendLead as (payload: T) => Promise<unknown>,
): LeadForm<T> {
  const [state, dispatch] = useReducer(leadFormReducer, { status: 'idle' })
  // A state change reaches the next render only; the lock stops a second press in the same tick.
  const inFlight = useRef(false)

  const submit = useCallback(
    async (payload: T | null) => {
      if (inFlight.current) return false
      if (payload === null) {
        dispatch({ type: 'invalid' })
        return false
      }
      inFlight.current = true
      dispatch({ type: 'submit' })
      try {
        const accepted = isAccepted(await send(payload))
        dispatch(accepted ? { type: 'accepted' } : { type: 'refused', message: null })
        return accepted
      } catch (error) {
        dispatch({ type: 'refused', message: failureText(error, '') || null })
        return false
      } finally {
        inFlight.current = false
      }
    },
    [send],
  )

  const edit = useCallback(() => dispatch({ type: 'edit' }), [])
  const reset = useCallback(() => dispatch({ type: 'reset' }), [])
  return { state, submit, edit, reset }
}
