/** The backend's address and public client key, compiled in at build time. */
export interface BackendSettings {
  url: string | undefined
  publishableKey: string | undefined
}

type BuildEnvironment = Partial<
  Record<'VITE_SUPABASE_URL' | 'SUPABASE_URL' | 'VITE_SUPABASE_PUBLISHABLE_KEY' | 'SUPABASE_PUBLISHABLE_KEY', string>
>

/** Each setting falls back to its name without the VITE_ prefix; empty counts as absent. */
export function readBackendSettings(env: BuildEnvironment): BackendSettings {
  return {
    url: env.VITE_SUPABASE_URL || env.SUPABASE_URL || undefined,
    publishableKey: env.VITE_SUPABASE_PUBLISHABLE_KEY || env.SUPABASE_PUBLISHABLE_KEY || undefined,
  }
}

export function missingSettingsMessage(settings: BackendSettings): string {
  const missing = [
    settings.url ? undefined : 'SUPABASE_URL',
    settings.publishableKey ? undefined : 'SUPABASE_PUBLISHABLE_KEY',
  ].filter((name) => name !== undefined)
  return `Missing Supabase environment variable(s): ${missing.join(', ')}. Connect Supabase in Vantrel Cloud.`
}
