// @vitest-environment happy-dom
// Drives the framework's real client runtime the way the build's compiled code does:
// each operation becomes `createServerFn(...).handler(createClientRpc(id))`.
import { createServerFn } from '@tanstack/react-start'
import { createClientRpc } from '@tanstack/start-client-core/client-rpc'
import { fromJSON, toCrossJSONAsync } from 'seroval'
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { serverOperationId } from '../../tooling/server-operation-ids'
import { needsWebAppMessage } from './operation-fetch'

const session = vi.hoisted(() => ({ current: null as { access_token: string } | null }))
const desktop = vi.hoisted(() => ({ inside: false }))

// In the browser build the compiler keeps only the client half of isomorphic functions.
vi.mock('@tanstack/start-fn-stubs', async (importOriginal) => {
  const stubs = await importOriginal<typeof import('@tanstack/start-fn-stubs')>()
  const clientOnly = () => {
    const fn = Object.assign(() => undefined, {
      client: (impl: (...args: unknown[]) => unknown) => Object.assign(impl, { server: () => impl }),
      server: () => fn,
    })
    return fn
  }
  return { ...stubs, createIsomorphicFn: clientOnly }
})
vi.mock('../backend/backend-client', () => ({
  backendClient: { auth: { getSession: async () => ({ data: { session: session.current }, error: null }) } },
}))
vi.mock('../../data/store/desktop', () => ({ isDesktop: () => desktop.inside }))

const fetchMock = vi.fn<(url: RequestInfo | URL, init?: RequestInit) => Promise<Response>>()

let registerSchool: (options: { data: { schoolName: string; fullName: string; role: 'admin' } }) => Promise<unknown>
let previewTeacherInvite: (options: { data: { code: string } }) => Promise<unknown>

beforeAll(async () => {
  process.env.TSS_SERVER_FN_BASE = '/_serverFn/'
  vi.stubGlobal('fetch', fetchMock)
  const { startInstance } = await import('../start')
  const { authMiddleware } = await import('./middleware')
  // What the client entry does when it hydrates.
  Object.assign(window, { __TSS_START_OPTIONS__: await startInstance.getOptions() })
  registerSchool = createServerFn({ method: 'POST' })
    .middleware([authMiddleware])
    .handler(createClientRpc(serverOperationId('registerSchool')) as never) as never
  previewTeacherInvite = createServerFn({ method: 'POST' }).handler(
    createClientRpc(serverOperationId('previewTeacherInvite')) as never,
  ) as never
})

beforeEach(() => {
  fetchMock.mockReset()
  session.current = null
  desktop.inside = false
})

const serialized = async (value: unknown, contentType = 'application/json') =>
  new Response(JSON.stringify(await toCrossJSONAsync(value, { refs: new Map() })), {
    headers: { 'content-type': contentType, 'x-tss-serialized': 'true' },
  })

describe('server operation request', () => {
  it.each([
    ['signed out: no Authorization', null, null],
    ['signed in: the access token', { access_token: 'token-1' }, 'Bearer token-1'],
  ])('%s', async (_case, current, authorization) => {
    session.current = current
    fetchMock.mockResolvedValue(await serialized({ result: undefined }))
    await registerSchool({ data: { schoolName: 'Lycée Ndjo', fullName: 'Awa Diop', role: 'admin' } })

    expect(fetchMock).toHaveBeenCalledTimes(1)
    const [url, init] = fetchMock.mock.calls[0]!
    expect(url).toBe(`/_serverFn/${serverOperationId('registerSchool')}`)
    expect(serverOperationId('registerSchool')).toMatch(/^[0-9a-f]{64}$/)
    expect(init?.method).toBe('POST')
    const headers = new Headers(init?.headers)
    expect(headers.get('x-tsr-serverFn')).toBe('true')
    expect(headers.get('accept')).toBe('application/x-tss-framed, application/x-ndjson, application/json')
    expect(headers.get('content-type')).toBe('application/json')
    expect(headers.get('authorization')).toBe(authorization)

    const body = JSON.parse(init?.body as string)
    expect(Object.keys(body).sort()).toEqual(['f', 'm', 't'])
    expect(body.m).toEqual([])
    expect(fromJSON(body)).toEqual({ data: { schoolName: 'Lycée Ndjo', fullName: 'Awa Diop', role: 'admin' } })
  })
})

describe('server operation reply', () => {
  const html = () =>
    new Response('<!DOCTYPE html><html lang="en"></html>', { status: 200, headers: { 'content-type': 'text/html' } })

  it.each([
    ['an encoded result', () => serialized({ result: { teacherName: 'Ada Obi' } }), { teacherName: 'Ada Obi' }],
    // Unserialised JSON is taken as it stands; its `result` member is what the call returns.
    ['plain JSON', async () => Response.json({ result: { teacherName: 'Ada Obi' } }), { teacherName: 'Ada Obi' }],
  ])('%s is the result', async (_case, reply, expected) => {
    fetchMock.mockImplementation(reply)
    await expect(previewTeacherInvite({ data: { code: 'ABCD2345' } })).resolves.toEqual(expected)
  })

  it.each([
    [
      'an encoded error',
      () => serialized({ error: new Error('This invite code has expired') }),
      'This invite code has expired',
    ],
    [
      'a framed stream of another protocol version',
      async () => serialized({ result: 1 }, 'application/x-tss-framed; v=2'),
      'Incompatible framed protocol version: server=2, client=1. Please ensure client and server are using compatible versions.',
    ],
    ['a failing status', async () => new Response('upstream down', { status: 502 }), 'upstream down'],
  ])('%s rejects with its message', async (_case, reply, message) => {
    fetchMock.mockImplementation(reply)
    await expect(previewTeacherInvite({ data: { code: 'ABCD2345' } })).rejects.toThrow(message)
  })

  it('a raw reply and any other successful reply are the reply itself in a browser', async () => {
    fetchMock.mockImplementation(async () => new Response('x', { headers: { 'x-tss-raw': 'true' } }))
    expect(await previewTeacherInvite({ data: { code: 'A' } })).toBeInstanceOf(Response)
    fetchMock.mockImplementation(async () => html())
    expect(await previewTeacherInvite({ data: { code: 'A' } })).toBeInstanceOf(Response)
  })

  it('inside the desktop shell the served document is a failure that points to the web app', async () => {
    desktop.inside = true
    fetchMock.mockImplementation(async () => html())
    await expect(previewTeacherInvite({ data: { code: 'ABCD2345' } })).rejects.toThrow(needsWebAppMessage())
    fetchMock.mockImplementation(() => serialized({ result: { teacherName: 'Ada Obi' } }))
    await expect(previewTeacherInvite({ data: { code: 'ABCD2345' } })).resolves.toEqual({ teacherName: 'Ada Obi' })
  })
})
