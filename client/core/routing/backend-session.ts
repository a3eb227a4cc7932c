import { backendClient } from '../backend/backend-client'
import { navigatorOnline, type SessionSources } from './session-guard'

/** The session guard's view of the backend client's stored session and authentication service. */
export const backendSessionSources: SessionSources = {
  async storedUser() {
    const { data } = await backendClient.auth.getSession()
    return data.session?.user ?? null
  },
  async serviceUser() {
    const { data, error } = await backendClient.auth.getUser()
    return error ? { user: null, errorStatus: error.status } : { user: data.user }
  },
  online: navigatorOnline,
}
