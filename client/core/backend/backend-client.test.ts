import { afterEach, describe, expect, it, vi } from 'vitest'
import { apiKeyFetch } from './api-key-fetch'

const createClient = vi.hoisted(() => vi.fn())
vi.mock('@supabase/supabase-js', async (importOriginal) => {
  const library = await importOriginal<typeof import('@supabase/supabase-js')>()
  createClient.mockImplementation(library.createClient)
  return { ...library, createClient }
})

const TOKEN_KEY = `eyJhbGciOiJIUzI1NiJ9.${'a'.repeat(150)}.${'b'.repeat(43)}`
const NEW_KEY = 'sb_publishable_abc123'

describe('apiKeyFetch', () => {
  afterEach(() => vi.unstubAllGlobals())

  async function sent(key: string, input: RequestInfo, init?: RequestInit) {
    const fetch = vi.fn(async () => new Response('{}'))
    vi.stubGlobal('fetch', fetch)
    await apiKeyFetch(key)(input, init)
    const [, options] = fetch.mock.calls[0] as unknown as [RequestInfo, RequestInit]
    return new Headers(options.headers)
  }

  it.each([
    ['a new-format key sent as bearer is dropped', NEW_KEY, `Bearer ${NEW_KEY}`, null],
    ['a secret-format key sent as bearer is dropped', 'sb_secret_x', 'Bearer sb_secret_x', null],
    ['a user token with a new-format key stays', NEW_KEY, 'Bearer user-token', 'Bearer user-token'],
    ['the token-form key as bearer stays', TOKEN_KEY, `Bearer ${TOKEN_KEY}`, `Bearer ${TOKEN_KEY}`],
    ['no Authorization stays absent', TOKEN_KEY, undefined, null],
  ])('%s', async (_case, key, authorization, expected) => {
    const headers = await sent(key, 'https://backend.test/rest/v1/students', {
      headers: authorization ? { Authorization: authorization } : {},
    })
    expect(headers.get('authorization')).toBe(expected)
    expect(headers.get('apikey')).toBe(key)
  })

  it("merges a Request's own headers under the call's options", async () => {
    const request = new Request('https://backend.test/auth/v1/user', {
      headers: { 'x-client-info': 'from-request', prefer: 'return=minimal', apikey: 'stale' },
    })
    const headers = await sent(TOKEN_KEY, request, { headers: { prefer: 'return=representation' } })
    expect(headers.get('x-client-info')).toBe('from-request')
    expect(headers.get('prefer')).toBe('return=representation')
    expect(headers.get('apikey')).toBe(TOKEN_KEY)
  })
})

describe('backendClient', () => {
  afterEach(() => {
    vi.unstubAllEnvs()
    vi.restoreAllMocks()
    vi.resetModules()
  })

  async function freshModule(url: string, key: string) {
    vi.stubEnv('VITE_SUPABASE_URL', url)
    vi.stubEnv('VITE_SUPABASE_PUBLISHABLE_KEY', key)
    vi.resetModules()
    return import('./backend-client')
  }

  it('is built once, on first use, and shared', async () => {
    createClient.mockClear()
    const { backendClient } = await freshModule('http://127.0.0.1:9', TOKEN_KEY)
    expect(createClient).not.toHaveBeenCalled()
    const first = backendClient.auth
    expect(backendClient.auth).toBe(first)
    expect(typeof backendClient.from('students').select).toBe('function')
    expect(createClient).toHaveBeenCalledTimes(1)
  })

  it.each([
    ['', '', 'SUPABASE_URL, SUPABASE_PUBLISHABLE_KEY'],
    ['http://127.0.0.1:9', '', 'SUPABASE_PUBLISHABLE_KEY'],
    ['', TOKEN_KEY, 'SUPABASE_URL'],
  ])('reports missing settings (url %j) on every access until they exist', async (url, key, names) => {
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {})
    const { backendClient } = await freshModule(url, key)
    const message = `Missing Supabase environment variable(s): ${names}. Connect Supabase in Vantrel Cloud.`
    expect(() => backendClient.auth).toThrow(message)
    expect(() => backendClient.auth).toThrow(message)
    expect(consoleError).toHaveBeenCalledWith(`[Supabase] ${message}`)
  })
})
