// One submission of a form at a time, and new records named once per submission.
import { useCallback, useRef, useState } from 'react'
import { errorText } from '../core/error-text'
import { toast } from './toaster'

/**
 * `submit` runs a form's action unless one is already running: the guard is a ref, so a second
 * click lands on it even before the next render disables the button. `newId(name)` gives the id
 * a new record of that submission takes; it stays the same until an action succeeds, so a retry
 * after a failure or a lost reply names the same record and the backend keeps one. A failure
 * goes to `onFailure` when it is a function, else shows as a toast in the system's own words
 * (a string `onFailure` is the text for a failure it cannot name); the form stays as it was.
 */
export function useSubmitOnce() {
  const running = useRef(false)
  const ids = useRef(new Map<string, string>())
  const [pending, setPending] = useState(false)

  const newId = useCallback((name = 'record') => {
    let id = ids.current.get(name)
    if (!id) {
      id = crypto.randomUUID()
      ids.current.set(name, id)
    }
    return id
  }, [])

  const submit = useCallback(
    async (action: () => Promise<void>, onFailure?: string | ((error: unknown) => void)): Promise<boolean> => {
      if (running.current) return false
      running.current = true
      setPending(true)
      try {
        await action()
        ids.current.clear()
        return true
      } catch (error) {
        if (typeof onFailure === 'function') onFailure(error)
        else toast.error(errorText(error, onFailure))
        return false
      } finally {
        running.current = false
        setPending(false)
      }
    },
    [],
  )

  return { pending, submit, newId }
}
