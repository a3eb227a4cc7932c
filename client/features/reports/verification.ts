// Record verification: the public link printed as a QR image on report and identity cards, and
// the call that tells a visitor whether a code belongs to a student.
import { useQuery } from '@tanstack/react-query'
import QRCode from 'qrcode'
import { backendClient } from '../../core/backend/backend-client'

export interface VerifiedStudent {
  first_name: string | null
  last_name: string | null
  grade_level: string | null
  school_name: string | null
  status: string | null
}

/**
 * The verification link. It always uses the public web origin when the build has one: a card
 * printed inside the desktop shell would otherwise carry the shell's private origin, which nobody
 * scanning it can reach.
 */
export function verifyUrl(
  code: string,
  pageOrigin: string = window.location.origin,
  publicOrigin: string | undefined = import.meta.env.VITE_PUBLIC_WEB_ORIGIN,
): string {
  const origin = publicOrigin ? publicOrigin.replace(/\/+$/, '') : pageOrigin
  return `${origin}/verify/${encodeURIComponent(code)}`
}

/** A PNG data URL of the text's QR code; never run for an empty text. */
export function useQrDataUrl(text: string | null | undefined) {
  return useQuery({
    queryKey: ['qr', text ?? ''],
    enabled: Boolean(text),
    staleTime: Infinity,
    queryFn: () =>
      QRCode.toDataURL(text ?? '', {
        errorCorrectionLevel: 'M',
        margin: 1,
        width: 240,
        color: { dark: '#000000', light: '#ffffff' },
      }),
  })
}

/** The procedure answers a row, a list of rows or nothing: the first row or null. */
export function firstVerifiedRow(data: unknown): VerifiedStudent | null {
  const row = Array.isArray(data) ? data[0] : data
  return row && typeof row === 'object' ? (row as VerifiedStudent) : null
}

/** A refusal for trying too many codes: its message is shown, unlike other failures. */
export class RateLimitedError extends Error {}

export function useVerifyStudentCode(code: string) {
  return useQuery({
    queryKey: ['verify-code', code],
    enabled: Boolean(code),
    retry: false,
    queryFn: async () => {
      const { data, error, status } = await backendClient.rpc('verify_student_code', { _code: code })
      if (status === 429) throw new RateLimitedError(error?.message ?? '')
      if (error) throw new Error(error.message)
      return firstVerifiedRow(data)
    },
  })
}
