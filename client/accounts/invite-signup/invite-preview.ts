import { errorText, isUnreachableError } from '../../core/error-text'
import { createLatestGate } from '../../data/hooks/latest-request'
import { i18n } from '../../i18n/i18n'

/** Codes are 8 characters; a preview is asked for from 6 on. */
export const PREVIEW_MIN_LENGTH = 6

/** A preview always names the code it was given for; `unreachable` when the server gave no reply. */
export type InvitePreview =
  { code: string; name: string; error: null } | { code: string; name: null; error: string; unreachable?: true }

/** A guess limit reached without a message of its own, in the interface language. */
export const tooManyAttemptsText = (): string => i18n.t('common.errors.tooManyAttempts')

/** The refusal's own message; a guess limit without one still says to wait, not that the code is wrong. */
export function previewErrorText(error: unknown): string {
  const text = errorText(error, '')
  if (text) return text
  const status = typeof error === 'object' && error && 'status' in error ? error.status : undefined
  return status === 429 ? tooManyAttemptsText() : i18n.t('auth.inviteCodeInvalid')
}

/**
 * Asks for a preview at every change of the code; only the reply for the latest code is
 * passed on, and a code shorter than the minimum clears what is shown.
 */
export function createPreviewController(
  fetchName: (code: string) => Promise<string>,
  show: (preview: InvitePreview | null) => void,
) {
  const gate = createLatestGate()
  return (typed: string) => {
    const code = typed.trim()
    const current = gate.begin()
    if (code.length < PREVIEW_MIN_LENGTH) {
      show(null)
      return
    }
    fetchName(code).then(
      (name) => current() && show({ code, name, error: null }),
      (error: unknown) =>
        current() &&
        show(
          isUnreachableError(error)
            ? { code, name: null, error: previewErrorText(error), unreachable: true }
            : { code, name: null, error: previewErrorText(error) },
        ),
    )
  }
}

/** The preview shown for the code now in the field: one given for another code shows nothing. */
export function previewForCode(preview: InvitePreview | null, typed: string): InvitePreview | null {
  return preview && preview.code === typed.trim() ? preview : null
}
