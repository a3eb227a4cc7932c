import { linkOrigin } from '../../../core/links/public-origin'

export const INVITE_CODE_ALPHABET = 'ABCDEFGHJKLMNPQRSTUVWXYZ23456789'
export const INVITE_CODE_LENGTH = 8
export const INVITE_LIFETIME_MS = 604_800_000

export type InviteKind = 'parent' | 'student'
export type InviteStatus = 'used' | 'expired' | 'active'
export type SignupPath = '/parent-signup' | '/student-signup' | '/teacher-signup'

export interface InviteEntry {
  id: string
  invite_code: string
  relationship?: string | null
  expires_at: string
  used_at: string | null
  created_at: string
}

/** 32 symbols divide 2³² evenly, so value mod 32 picks every symbol equally often. */
export function generateInviteCode(
  fill: (values: Uint32Array) => Uint32Array = (v) => crypto.getRandomValues(v),
): string {
  const values = fill(new Uint32Array(INVITE_CODE_LENGTH))
  return Array.from(values, (value) => INVITE_CODE_ALPHABET.charAt(value % 32)).join('')
}

/** The expiry the client proposes; the backend sets its own seven days from when it stored the invite. */
export function inviteExpiry(now: Date = new Date()): string {
  return new Date(now.getTime() + INVITE_LIFETIME_MS).toISOString()
}

export function inviteStatus(
  invite: Pick<InviteEntry, 'used_at' | 'expires_at'>,
  now: Date = new Date(),
): InviteStatus {
  if (invite.used_at) return 'used'
  if (new Date(invite.expires_at).getTime() < now.getTime()) return 'expired'
  return 'active'
}

/** A sign-up link others can open: the public web origin inside the desktop shell. */
export function inviteLink(path: SignupPath, code: string, origin: string = linkOrigin()): string {
  return `${origin}${path}?invite=${code}`
}

/** The typed relationship, trimmed; blank is stored as none. */
export function relationshipValue(text: string): string | null {
  const trimmed = text.trim()
  return trimmed === '' ? null : trimmed
}
