import { backendClient } from '../backend/backend-client'
import { currentSessionUser } from '../backend/stored-session'
import { isDesktop } from '../../data/store/desktop'
import { navigatorOnline, type SessionSources } from './session-guard'

/** The session guard's view of the backend client's stored session and authentication service. */
export const backendSessionSources: SessionSources = {
  storedUser: currentSessionUser,
  async serviceUser() {
    const { data, error } = await backendClient.auth.getUser()
    return error ? { user: null, errorStatus: error.status } : { user: data.user }
  },
  // The desktop opens from its mirror without waiting on the service (an outage would hold every
  // page for the token refresh's retries); its sync runs check the session when the backend answers.
  online: () => !isDesktop() && navigatorOnline(),
}
