import type { TFunction } from 'i18next'
import { errorText, isUnreachableError } from '../../../core/error-text'

/** What a failed send says: without a connection, that the message was not sent and the text is kept. */
export function sendFailureText(error: unknown, t: TFunction): string {
  return isUnreachableError(error) ? t('common.offline.messageNotSent') : errorText(error, t('auth.genericError'))
}
