// A small PostgREST-dialect table server for push and pull tests: eq, gt, gte and in filters, id
// or newest-version-first ordering, offset/limit paging, column lists, exact counts, inserts and updates that return the stored rows with a fresh `updated_at`, deletes,
// PostgREST error bodies, and refusals on demand. It can stop and start on the same port.
import { createServer } from 'node:http'
import type { IncomingMessage, Server, ServerResponse } from 'node:http'
import type { AddressInfo } from 'node:net'

export type Row = Record<string, unknown> & { id: string }

export interface TableRequest {
  method: string
  table: string
  query: URLSearchParams
}

export interface TableServer {
  url: string
  tables: Map<string, Map<string, Row>>
  requests: TableRequest[]
  /** When set, a request it returns a message for is refused with status 400 and that message. */
  refuse: ((request: TableRequest, body: unknown) => string | null) | null
  seed(table: string, rows: Row[]): void
  row(table: string, id: string): Row | undefined
  /** Deletes a stored row as the backend does, leaving its tombstone in the deletion feed. */
  remove(table: string, id: string): void
  /** Gives a stored row a new version, as an edit made elsewhere would. */
  touch(table: string, id: string, changes: Record<string, unknown>): Row
  /** What `rpc/sync_scope` answers; null answers as a backend without the procedure does. */
  readScope: string | null
  /** The `since` that `rpc/sync_horizon` answers, with the newest version given so far as its
   * `settled`; null answers as a backend without the procedure does. */
  horizonSince: string | null
  /** Sets the clock that versions come from back by `ms`, as a restart on a machine whose
   * clock went back would; answers an instant every version it gives from now on is later than. */
  rewind(ms: number): string
  stop(): Promise<void>
  start(): Promise<void>
}

let clock = Date.parse('2026-03-01T08:00:00.000Z')
function nextVersion(): string {
  clock += 1000
  return new Date(clock).toISOString()
}

function readBody(request: IncomingMessage): Promise<unknown> {
  return new Promise((resolve, reject) => {
    let text = ''
    request.setEncoding('utf8')
    request.on('data', (chunk: string) => (text += chunk))
    request.on('end', () => resolve(text ? JSON.parse(text) : null))
    request.on('error', reject)
  })
}

function send(response: ServerResponse, status: number, body?: unknown): void {
  response.writeHead(status, { 'content-type': 'application/json' })
  response.end(body === undefined ? '' : JSON.stringify(body))
}

function matches(row: Row, query: URLSearchParams): boolean {
  for (const [column, condition] of query) {
    if (['select', 'offset', 'limit', 'columns', 'order'].includes(column)) continue
    const dot = condition.indexOf('.')
    const [operator, operand] = [condition.slice(0, dot), condition.slice(dot + 1)]
    const value = String(row[column])
    if (operator === 'eq' && value !== operand) return false
    else if (operator === 'gt' && !(value > operand)) return false
    else if (operator === 'gte' && !(Date.parse(value) >= Date.parse(operand))) return false
    else if (
      operator === 'in' &&
      !operand
        .slice(1, -1)
        .split(',')
        .map((id) => id.replace(/^"|"$/g, ''))
        .includes(value)
    )
      return false
    else if (!['eq', 'gt', 'gte', 'in'].includes(operator)) throw new Error(`unsupported filter ${column}=${condition}`)
  }
  return true
}

function pick(row: Row, select: string | null): Record<string, unknown> {
  if (!select || select === '*') return row
  return Object.fromEntries(select.split(',').map((column) => [column, row[column]]))
}

export async function startTableServer(): Promise<TableServer> {
  let server: Server | null = null
  let port = 0
  const tables = new Map<string, Map<string, Row>>()
  const table = (name: string) => {
    if (!tables.has(name)) tables.set(name, new Map())
    return tables.get(name) as Map<string, Row>
  }

  const state: TableServer = {
    url: '',
    tables,
    requests: [],
    refuse: null,
    readScope: null,
    horizonSince: null,
    rewind(ms) {
      clock -= ms
      return new Date(clock).toISOString()
    },
    seed(name, rows) {
      for (const row of rows) table(name).set(row.id, { updated_at: nextVersion(), ...row })
    },
    row: (name, id) => table(name).get(id),
    remove(name, id) {
      const row = table(name).get(id)
      if (!row) return
      table(name).delete(id)
      const tombstone = `tomb-${nextVersion()}`
      table('deleted_records').set(tombstone, {
        id: tombstone,
        school_id: name === 'schools' ? row.id : row.school_id,
        table_name: name,
        row_id: id,
        updated_at: nextVersion(),
      })
    },
    touch(name, id, changes) {
      const updated = { ...(table(name).get(id) as Row), ...changes, updated_at: nextVersion() }
      table(name).set(id, updated)
      return updated
    },
    async stop() {
      const running = server
      server = null
      if (!running) return
      running.closeAllConnections()
      await new Promise<void>((resolve) => running.close(() => resolve()))
    },
    async start() {
      if (server) return
      server = createServer((request, response) => void handle(request, response))
      await new Promise<void>((resolve) => (server as Server).listen(port, '127.0.0.1', resolve))
      port = (server.address() as AddressInfo).port
      state.url = `http://127.0.0.1:${port}`
    },
  }

  async function handle(request: IncomingMessage, response: ServerResponse): Promise<void> {
    const url = new URL(request.url ?? '/', 'http://localhost')
    const name = url.pathname.replace(/^\/rest\/v1\//, '')
    const method = request.method ?? 'GET'
    const body = await readBody(request)
    if (name === 'rpc/sync_scope') {
      if (state.readScope === null) return send(response, 404, { code: 'PGRST202', message: 'no such function' })
      return send(response, 200, state.readScope)
    }
    if (name === 'rpc/sync_horizon') {
      if (state.horizonSince === null) return send(response, 404, { code: 'PGRST202', message: 'no such function' })
      return send(response, 200, { settled: new Date(clock).toISOString(), since: state.horizonSince })
    }
    const described: TableRequest = { method, table: name, query: url.searchParams }
    state.requests.push(described)
    const refusal = state.refuse?.(described, body) ?? null
    if (refusal !== null) return send(response, 400, { code: 'P0001', message: refusal, details: null, hint: null })

    const rows = table(name)
    const selected = () => [...rows.values()].filter((row) => matches(row, url.searchParams))
    if (method === 'HEAD') {
      // An exact count, as PostgREST gives it in the range header.
      response.writeHead(200, { 'content-range': `*/${selected().length}` })
      response.end()
      return
    }
    if (method === 'GET') {
      const offset = Number(url.searchParams.get('offset') ?? 0)
      const limit = Number(url.searchParams.get('limit') ?? Infinity)
      let found = selected()
      const order = url.searchParams.get('order')
      if (order === 'id.asc') found = found.sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0))
      else if (order === 'updated_at.desc')
        found = found.sort((a, b) => Date.parse(String(b.updated_at)) - Date.parse(String(a.updated_at)))
      else if (order !== null) throw new Error(`unsupported order ${order}`)
      const page = found.slice(offset, offset + limit).map((row) => pick(row, url.searchParams.get('select')))
      return send(response, 200, page)
    }
    if (method === 'POST') {
      const stored: Row[] = []
      for (const input of Array.isArray(body) ? body : [body]) {
        const row = { ...(input as Row), updated_at: nextVersion() }
        if (rows.has(row.id)) {
          return send(response, 409, {
            code: '23505',
            message: `duplicate key value violates unique constraint "${name}_pkey"`,
            details: null,
            hint: null,
          })
        }
        rows.set(row.id, row)
        stored.push(row)
      }
      return send(response, 201, stored)
    }
    if (method === 'PATCH') {
      const updated = selected().map((row) => {
        const next = { ...row, ...(body as Record<string, unknown>), id: row.id, updated_at: nextVersion() }
        rows.set(row.id, next)
        return next
      })
      return send(response, 200, updated)
    }
    if (method === 'DELETE') {
      for (const row of selected()) state.remove(name, row.id)
      return send(response, 204)
    }
    send(response, 405, { message: `unsupported method ${method}` })
  }

  await state.start()
  return state
}
