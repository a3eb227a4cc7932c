import { errorText } from '../../core/error-text'
import { toast } from '../../ui/toaster'

/** Runs a save; a failure shows its message and rethrows nothing, so what is on screen stays. */
export async function withErrorToast(save: () => Promise<void>): Promise<void> {
  try {
    await save()
  } catch (error) {
    toast.error(errorText(error))
  }
}
