// The real desktop host under a private X server, driven through WebKitWebDriver.
import assert from 'node:assert/strict'
import { execFile, spawn } from 'node:child_process'
import { after, before, test } from 'node:test'
import { promisify } from 'node:util'
import {
  desktopBinary,
  startDesktopRig,
  stopDesktopRig,
  withHost as runHost,
  type DesktopHome,
} from '../support/desktop-app.ts'
import { type Driver, type Session } from '../support/webdriver.ts'
import type { Display } from '../support/xvfb.ts'

let display: Display
let home: DesktopHome
let driver: Driver

before(async () => {
  ;({ display, home, driver } = await startDesktopRig())
})

after(async () => {
  await stopDesktopRig({ driver, display, home })
})

function withHost(body: (session: Session) => Promise<void>): Promise<void> {
  return runHost(driver, home, body)
}

type Fetched = { status: number; type: string | null; text: string }

function fetchInPage(session: Session, path: string, init: RequestInit = {}): Promise<Fetched> {
  return session.executeAsync<Fetched>(
    `const [path, init, done] = arguments;
     fetch(path, init)
       .then(async (r) => done({ status: r.status, type: r.headers.get("content-type"), text: await r.text() }))
       .catch((e) => done({ status: 0, type: null, text: String(e) }));`,
    path,
    init,
  )
}

test('the window is titled Talvo Lumenfold, opens at 1280 x 800 and stays at least 960 x 600', async () => {
  await withHost(async (session) => {
    const rect = await session.windowRect()
    assert.deepEqual([rect.width, rect.height], [1280, 800])

    const { stdout } = await promisify(execFile)('xwininfo', ['-root', '-tree'], {
      env: { ...process.env, DISPLAY: display.name },
    })
    assert.match(stdout, /"Talvo Lumenfold": \("talvo-lumenfold" .*\)\s+1280x800/)

    const shrunk = await session.setWindowRect({ width: 500, height: 400 })
    assert.ok(shrunk.width >= 960 && shrunk.height >= 600, `shrunk to ${shrunk.width}x${shrunk.height}`)
  })
})

test('the private origin serves the document, client routes, hashed assets and POSTs', async () => {
  await withHost(async (session) => {
    // The start page may already have moved on to sign-in: the stored session is read without the network.
    assert.match(await session.url(), /^talvo:\/\/localhost\//)
    const root = await fetchInPage(session, '/')
    assert.equal(root.status, 200)
    assert.equal(root.type, 'text/html')
    assert.match(root.text, /^<!doctype html>/i)

    for (const route of ['/index.html', '/dashboard/', '/auth?mode=signup']) {
      const page = await fetchInPage(session, route)
      assert.equal(page.status, 200, route)
      assert.equal(page.text, root.text, route)
    }

    const script = root.text.match(/\/assets\/[^"']+\.js/)?.[0]
    assert.ok(script, 'the document loads a hashed script module')
    const asset = await fetchInPage(session, script)
    assert.equal(asset.status, 200)
    assert.equal(asset.type, 'text/javascript')
    assert.notEqual(asset.text, root.text)

    const post = await fetchInPage(session, '/_serverFn/abc123', { method: 'POST', body: '{}' })
    assert.equal(post.status, 200)
    assert.equal(post.text, root.text)

    // A client route opened in the window loads the same document and its script.
    await session.navigate('talvo://localhost/dashboard/')
    const scripts = await session.execute<string[]>(
      `return [...document.querySelectorAll("script[type=module]")].map((s) => new URL(s.src).pathname);`,
    )
    assert.ok(scripts.includes(script), `the route's document loads ${script}`)
  })
})

test('cookies and local storage that pages set persist across restarts', async () => {
  await withHost(async (session) => {
    const cookies = await session.execute<string>(
      `document.cookie = "brisvane_lang=fr; path=/; max-age=31536000";
       document.cookie = "talvo_consent=accepted; path=/; expires=" + new Date(Date.now() + 864e5).toUTCString();
       document.cookie = "session_only=1; path=/";
       document.cookie = "gone=1; path=/; max-age=60";
       document.cookie = "gone=; path=/; max-age=0";
       localStorage.setItem("talvo-test", "kept");
       return document.cookie;`,
    )
    assert.equal(cookies, 'brisvane_lang=fr; talvo_consent=accepted; session_only=1')
    // A reload in the same run keeps every cookie, session ones included.
    await session.navigate('talvo://localhost/auth')
    assert.equal(
      await session.execute<string>('return document.cookie'),
      'brisvane_lang=fr; talvo_consent=accepted; session_only=1',
    )
  })
  await withHost(async (session) => {
    const [cookies, stored] = await session.execute<[string, string | null]>(
      `return [document.cookie, localStorage.getItem("talvo-test")];`,
    )
    assert.equal(cookies, 'brisvane_lang=fr; talvo_consent=accepted')
    assert.equal(stored, 'kept')
  })
})

test('drawn without a GPU, the page knows it and draws its shadows without blur', async () => {
  await withHost(async (session) => {
    const drawn = await session.execute<{ paint: string | undefined; shadows: string[] }>(
      `const shadows = ['shadow-sm', 'shadow-md', 'card-soft'].map((className) => {
         const card = document.body.appendChild(document.createElement('div'));
         card.className = className;
         const shadow = getComputedStyle(card).boxShadow;
         card.remove();
         return shadow;
       });
       return { paint: document.documentElement.dataset.paint, shadows };`,
    )
    // Under the test's X server there is no GPU.
    assert.equal(drawn.paint, 'software')
    for (const shadow of drawn.shadows) {
      // Each layer reads "<colour> <x> <y> <blur> [<spread>]"; the colour may hold spaces of its own.
      const layers = shadow.split(/,(?![^(]*\))/).map((layer) =>
        layer
          .trim()
          .match(/(-?[\d.]+px ?)+$/)?.[0]
          .split(' '),
      )
      assert.ok(
        layers.some((lengths) => lengths && lengths[1] !== '0px'),
        `a visible shadow in ${shadow}`,
      )
      for (const lengths of layers) assert.equal(lengths?.[2], '0px', `no blur in ${shadow}`)
    }
  })
})

test('a failure to start ends the program with status 101 and a message on standard error', async () => {
  const env = { ...home.env, DISPLAY: '' }
  const child = spawn(desktopBinary, [], { env, stdio: ['ignore', 'ignore', 'pipe'] })
  let stderr = ''
  child.stderr.on('data', (chunk: Buffer) => (stderr += chunk.toString()))
  const status = await new Promise<number | null>((resolve) => child.once('exit', resolve))
  assert.equal(status, 101)
  assert.match(stderr, /error while running the application: cannot open the display/)
})
