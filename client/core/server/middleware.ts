import { createMiddleware } from '@tanstack/react-start'
import { backendClient } from '../backend/backend-client'

/** Sends the signed-in session's access token (refreshed first when due) with every server operation. */
export const authBearerMiddleware = createMiddleware({ type: 'function' }).client(async ({ next }) => {
  const { data } = await backendClient.auth.getSession()
  const token = data.session?.access_token
  return next(token ? { headers: { Authorization: `Bearer ${token}` } } : {})
})

/** Marks an operation as needing the signed-in user; the serving side does the checking. */
export const authMiddleware = createMiddleware({ type: 'function' }).client(({ next }) => next())
