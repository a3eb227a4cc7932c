import { createStart } from '@tanstack/react-start'
import { authBearerMiddleware } from './server/middleware'
import { serverOperationFetch } from './server/operation-fetch'

export const startInstance = createStart(() => ({
  functionMiddleware: [authBearerMiddleware],
  serverFns: { fetch: serverOperationFetch },
}))
