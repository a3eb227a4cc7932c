// The request bridge in the real desktop host: the SQL service, the access grants, other
// origins kept out, and restarting the program.
import assert from 'node:assert/strict'
import { randomUUID } from 'node:crypto'
import { existsSync } from 'node:fs'
import { open, readdir, readFile } from 'node:fs/promises'
import { createServer, type Server } from 'node:http'
import type { AddressInfo } from 'node:net'
import { join } from 'node:path'
import { after, before, test } from 'node:test'
import {
  desktopBinary,
  startDesktopRig,
  stopDesktopRig,
  withHost as runHost,
  type DesktopHome,
} from '../support/desktop-app.ts'
import { waitUntil } from '../support/wait.ts'
import { newSession, type Driver, type Session } from '../support/webdriver.ts'
import type { Display } from '../support/xvfb.ts'

let display: Display
let home: DesktopHome
let driver: Driver
let foreign: { server: Server; origin: string }
// Marks the host's command line, so its processes can be found by their arguments.
const marker = `--talvo-e2e=${randomUUID()}`
const leftovers: number[] = []

before(async () => {
  ;({ display, home, driver } = await startDesktopRig())
  foreign = await startForeignSite()
})

after(async () => {
  for (const pid of leftovers) await stopPid(pid)
  await stopDesktopRig({ driver, display, home })
  await new Promise((resolve) => foreign?.server.close(resolve))
})

// A plain web site on another origin; its page keeps what it could reach in `window.found`.
async function startForeignSite() {
  const server = createServer((_request, response) => {
    response.writeHead(200, { 'content-type': 'text/html' }).end(`<!doctype html><title>elsewhere</title>
      <script>
        const found = { bridge: typeof window.__TALVO_BRIDGE__, handlers: typeof window.webkit?.messageHandlers?.talvoBridge };
        try { found.top = typeof window.top.__TALVO_BRIDGE__; } catch (e) { found.top = e.name; }
        window.found = found;
      </script>`)
  })
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve))
  return { server, origin: `http://127.0.0.1:${(server.address() as AddressInfo).port}` }
}

function withHost(body: (session: Session) => Promise<void>): Promise<void> {
  return runHost(driver, home, body, [marker])
}

type Invoked = { ok: true; value: unknown } | { ok: false; error: unknown; type: string }

// Calls the bridge from the page now shown, the way the client does.
function invoke(session: Session, command: string, args: unknown = {}): Promise<Invoked> {
  return session.executeAsync<Invoked>(
    `const [command, args, done] = arguments;
     window.__TALVO_BRIDGE__.invoke(command, args).then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error, type: typeof error }));`,
    command,
    args,
  )
}

async function value(session: Session, command: string, args: unknown = {}): Promise<unknown> {
  const result = await invoke(session, command, args)
  assert.ok(result.ok, `${command} failed: ${JSON.stringify(result)}`)
  return result.value
}

async function hostProcesses(): Promise<Map<number, string[]>> {
  const found = new Map<number, string[]>()
  for (const entry of await readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue
    try {
      const args = (await readFile(`/proc/${entry}/cmdline`, 'utf8')).split('\0').filter(Boolean)
      if (args.includes(marker) && args[0] === desktopBinary) found.set(Number(entry), args)
    } catch {
      // gone meanwhile
    }
  }
  return found
}

async function stopPid(pid: number): Promise<void> {
  try {
    process.kill(pid, 'SIGTERM')
  } catch {
    return
  }
  await waitUntil(() => !existsSync(`/proc/${pid}`), `process ${pid} to end`, {
    timeoutMs: 5000,
    intervalMs: 50,
  }).catch(() => {})
  try {
    process.kill(pid, 'SIGKILL')
  } catch {
    // ended
  }
}

test('a page keeps typed rows in sqlite:talvo-local.db in a fresh configuration folder', async () => {
  const folder = join(home.env.XDG_CONFIG_HOME!, 'org.talvo.lumenfold')
  assert.equal(existsSync(folder), false, 'the configuration folder starts absent')
  await withHost(async (session) => {
    const db = 'sqlite:talvo-local.db'
    assert.equal(await value(session, 'plugin:sql|load', { db }), db)
    assert.deepEqual(
      await value(session, 'plugin:sql|execute', {
        db,
        query:
          'CREATE TABLE IF NOT EXISTS outbox (id TEXT PRIMARY KEY, data TEXT NOT NULL, attempts INTEGER, ratio REAL, raw BLOB)',
      }),
      [0, 0],
    )
    assert.deepEqual(
      await value(session, 'plugin:sql|execute', {
        db,
        query: "INSERT INTO outbox (id, data, attempts, ratio, raw) VALUES (?, ?, ?, ?, x'00ff')",
        values: ['rec-1', { kind: 'attendance', present: true }, 3, 0.25],
      }),
      [1, 1],
    )
    await value(session, 'plugin:sql|execute', {
      db,
      query: 'INSERT INTO outbox (id, data, attempts) VALUES (?, ?, ?)',
      values: ['rec-2', true, null],
    })
    assert.deepEqual(
      await value(session, 'plugin:sql|select', {
        db,
        query: 'SELECT * FROM outbox WHERE attempts = ? OR attempts IS NULL ORDER BY id',
        values: [3],
      }),
      [
        { id: 'rec-1', data: '{"kind":"attendance","present":true}', attempts: 3, ratio: 0.25, raw: [0, 255] },
        { id: 'rec-2', data: 'true', attempts: null, ratio: null, raw: null },
      ],
    )

    const missing = await invoke(session, 'plugin:sql|select', { db, query: 'SELECT * FROM nowhere' })
    assert.deepEqual(missing, {
      ok: false,
      error: 'error returned from database: (code: 1) no such table: nowhere',
      type: 'string',
    })
    const unloaded = await invoke(session, 'plugin:sql|execute', { db: 'sqlite:other.db', query: 'SELECT 1' })
    assert.deepEqual(unloaded, { ok: false, error: 'database sqlite:other.db not loaded', type: 'string' })
  })

  // A new database file is created in WAL mode (file format bytes 18 and 19 are 2).
  const file = await open(join(folder, 'talvo-local.db'))
  const header = Buffer.alloc(20)
  await file.read(header, 0, 20, 0)
  await file.close()
  assert.deepEqual([header[18], header[19]], [2, 2])
})

test('the grants refuse the exit command and what no module serves', async () => {
  await withHost(async (session) => {
    assert.deepEqual(await invoke(session, 'plugin:process|exit', { code: 0 }), {
      ok: false,
      error: 'Command plugin:process|exit not allowed by ACL',
      type: 'string',
    })
    assert.deepEqual(await invoke(session, 'plugin:window|set_title', { value: 'x' }), {
      ok: false,
      error: 'Command plugin:window|set_title not allowed by ACL',
      type: 'string',
    })
    assert.deepEqual(await invoke(session, 'plugin:tray|new', {}), {
      ok: false,
      error: 'plugin tray not found',
      type: 'string',
    })
    assert.equal(await value(session, 'plugin:window|title'), 'Talvo Lumenfold')
    assert.equal(await value(session, 'plugin:app|version'), '0.5.0')
    assert.equal(await value(session, 'plugin:app|name'), 'Talvo Lumenfold')
    // The loaded database of the earlier run is gone with that run; this one starts empty.
    assert.deepEqual(await invoke(session, 'plugin:sql|select', { db: 'sqlite:talvo-local.db', query: 'SELECT 1' }), {
      ok: false,
      error: 'database sqlite:talvo-local.db not loaded',
      type: 'string',
    })
  })
})

test("ordered channels carry a command's messages to the page until their end", async () => {
  await withHost(async (session) => {
    const result = await session.executeAsync<{ got: unknown[]; closed: unknown }>(
      `const done = arguments[0];
       const bridge = window.__TALVO_BRIDGE__;
       (async () => {
         const got = [];
         let ended;
         const ends = new Promise((resolve) => (ended = resolve));
         const channel = new bridge.Channel((message) => { got.push(message); if (got.length === 2) ended(); });
         const id = await bridge.invoke("plugin:event|listen", { event: "synced", handler: channel });
         await bridge.invoke("plugin:event|emit", { event: "synced", payload: { pushed: 1 } });
         await bridge.invoke("plugin:event|emit_to", { target: "main", event: "synced", payload: "second" });
         await bridge.invoke("plugin:event|unlisten", { event: "synced", eventId: id });
         await ends;
         const closed = await bridge.invoke("plugin:resources|close", { rid: 4242 }).catch((error) => error);
         return { got, closed };
       })().then(done, (error) => done({ got: [], closed: String(error) }));`,
    )
    assert.deepEqual(result, {
      got: [
        { event: 'synced', id: 1, payload: { pushed: 1 } },
        { event: 'synced', id: 1, payload: 'second' },
      ],
      closed: 'resource id 4242 is invalid',
    })
  })
})

test('pages of another origin never reach the bridge, in the window or in a frame', async () => {
  await withHost(async (session) => {
    // A frame of another (opaque) origin inside the shell's own page.
    const framed = await session.executeAsync<Record<string, string>>(
      `const done = arguments[0];
       window.addEventListener("message", (event) => done(event.data));
       const frame = document.createElement("iframe");
       frame.sandbox = "allow-scripts";
       frame.srcdoc = \`<script>
         const found = { bridge: typeof window.__TALVO_BRIDGE__, handlers: typeof window.webkit?.messageHandlers?.talvoBridge };
         try { found.top = typeof window.top.__TALVO_BRIDGE__; } catch (e) { found.top = e.name; }
         try { window.top.dispatchEvent(new Event("talvo-bridge:request")); found.dispatch = "sent"; } catch (e) { found.dispatch = e.name; }
         parent.postMessage(found, "*");
       </script>\`;
       document.body.append(frame);`,
    )
    assert.deepEqual(framed, {
      bridge: 'undefined',
      handlers: 'undefined',
      top: 'SecurityError',
      dispatch: 'SecurityError',
    })

    // The window itself following a link to a foreign site.
    await session.navigate(`${foreign.origin}/page`)
    // The foreign page loads in a fresh web process; on a busy machine the driver may answer before
    // its script has run, so the test asks until the page itself has recorded what it found.
    const found = await waitUntil(
      () =>
        session.execute<unknown>(
          'return location.origin === arguments[0] ? (window.found ?? null) : null',
          foreign.origin,
        ),
      "the foreign page's own record of what it reached",
      // A new web process for another site can take long to start beside other suites' hosts.
      { timeoutMs: 120_000 },
    )
    assert.deepEqual(found, { bridge: 'undefined', handlers: 'undefined', top: 'undefined' })
    // Nothing answers a request event on the foreign page: no relay runs there.
    const answered = await session.executeAsync<boolean>(
      `const done = arguments[0];
       let answered = false;
       window.addEventListener("talvo-bridge:response", () => { answered = true; });
       window.dispatchEvent(new CustomEvent("talvo-bridge:request",
         { detail: JSON.stringify({ id: 1, cmd: "plugin:app|name", args: {} }) }));
       setTimeout(() => done(answered), 1000);`,
    )
    assert.equal(answered, false)
  })
})

test('a restart leaves a new process running with the same arguments and ends this one with 0', async () => {
  const session = await newSession(driver, home.launcher, [marker])
  const before = await hostProcesses()
  assert.equal(before.size, 1, 'one host runs')
  const [oldPid, oldArgs] = [...before][0]!

  // The call never resolves: the process ends under it.
  void invoke(session, 'plugin:process|restart').catch(() => undefined)
  assert.equal(await home.exitStatus(), 0)

  const after = await waitUntil(
    async () => {
      const running = await hostProcesses()
      running.delete(oldPid)
      return running.size > 0 && running
    },
    'a new host process',
    { timeoutMs: 10_000 },
  )
  leftovers.push(...after.keys())
  assert.equal(after.size, 1, 'a new host runs')
  assert.deepEqual([...after.values()][0], oldArgs)
  await session.close().catch(() => undefined)
})
