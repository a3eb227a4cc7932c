import { currentSessionUser } from '../../core/backend/stored-session'

/** The signed-in user's id from the stored session (offline in the desktop too). */
export async function sessionUserId(): Promise<string | null> {
  return (await currentSessionUser())?.id ?? null
}
