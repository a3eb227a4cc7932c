import { createClient, type SupabaseClient } from '@supabase/supabase-js'
import type { Database } from '../../data/schema/database'
import { apiKeyFetch } from './api-key-fetch'
import { missingSettingsMessage, readBackendSettings, type BackendSettings } from './build-settings'

const buildSettings = readBackendSettings({
  VITE_SUPABASE_URL: import.meta.env.VITE_SUPABASE_URL,
  SUPABASE_URL: import.meta.env.SUPABASE_URL,
  VITE_SUPABASE_PUBLISHABLE_KEY: import.meta.env.VITE_SUPABASE_PUBLISHABLE_KEY,
  SUPABASE_PUBLISHABLE_KEY: import.meta.env.SUPABASE_PUBLISHABLE_KEY,
})

/** The backend client, typed by the catalogue's tables. */
export type BackendClient = SupabaseClient<Database>

/**
 * Builds the backend client from the build settings. The session lives in the page's
 * local storage and is kept and refreshed across page loads.
 */
export function createBackendClient(settings: BackendSettings = buildSettings): BackendClient {
  const { url, publishableKey } = settings
  if (!url || !publishableKey) {
    const message = missingSettingsMessage(settings)
    console.error(`[Supabase] ${message}`)
    throw new Error(message)
  }
  return createClient<Database>(url, publishableKey, {
    global: { fetch: apiKeyFetch(publishableKey) },
    auth: {
      storage: typeof window === 'undefined' ? undefined : window.localStorage,
      persistSession: true,
      autoRefreshToken: true,
    },
  })
}

let instance: BackendClient | undefined

function sharedClient(): BackendClient {
  // A failed construction caches nothing, so the next access tries again.
  instance ??= createBackendClient()
  return instance
}

/** The page's one backend client, built on the first access to any of its members. */
export const backendClient: BackendClient = new Proxy({} as BackendClient, {
  get(_target, property) {
    const client = sharedClient()
    const value: unknown = Reflect.get(client, property, client)
    return typeof value === 'function' ? value.bind(client) : value
  },
  has(_target, property) {
    return Reflect.has(sharedClient(), property)
  },
})

/**
 * The same client without the catalogue's types, for the generic record roads that take the kind as a
 * value; their callers are typed instead (`defineQuery`, the table hooks).
 */
export const untypedBackend = backendClient as unknown as SupabaseClient
