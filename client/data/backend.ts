import { backendClient } from '../core/backend/backend-client'

/** The signed-in user's id from the stored session (no network call unless a refresh is due). */
export async function sessionUserId(): Promise<string | null> {
  const { data } = await backendClient.auth.getSession()
  return data.session?.user.id ?? null
}
