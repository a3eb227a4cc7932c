// The update service in the real desktop host: a page checks for an update through the
// bridge, downloads it with its progress events in order, and is refused an installer signed
// by another key. The update site runs on loopback behind a proxy the host is told about.
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { randomBytes } from 'node:crypto'
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises'
import { createServer as createHttpServer, type Server as HttpServer } from 'node:http'
import { createServer as createHttpsServer, type Server as HttpsServer } from 'node:https'
import type { AddressInfo } from 'node:net'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before, test } from 'node:test'
import { startDesktopRig, stopDesktopRig, withHost as runHost, type DesktopHome } from '../support/desktop-app.ts'
import { buildUpdateTestHost, updateHostName, type UpdateTestHost } from '../support/update-host.ts'
import type { Driver, Session } from '../support/webdriver.ts'
import type { Display } from '../support/xvfb.ts'

type UpdateSite = {
  files: Map<string, Buffer>
  requests: { path: string; accept: string | undefined }[]
  proxy: string
  close: () => Promise<void>
}

let host: UpdateTestHost
let display: Display
let home: DesktopHome
let driver: Driver
let site: UpdateSite
let scratch: string
let otherKey: string

before(async () => {
  host = await buildUpdateTestHost()
  scratch = await mkdtemp(join(tmpdir(), 'talvo-update-e2e-'))
  otherKey = join(scratch, 'other.key')
  execFileSync('minisign', ['-G', '-W', '-f', '-p', join(scratch, 'other.pub'), '-s', otherKey], { stdio: 'ignore' })
  site = await startUpdateSite(await makeCertificate())
  // The way a user's proxy setting reaches the program.
  ;({ display, home, driver } = await startDesktopRig(host.binary, { HTTPS_PROXY: site.proxy }))
})

after(async () => {
  await stopDesktopRig({ driver, display, home })
  await site?.close()
  if (scratch) await rm(scratch, { recursive: true, force: true })
  await host?.remove()
})

// A certificate for the update site's name, which the test host build trusts.
async function makeCertificate(): Promise<{ cert: Buffer; key: Buffer }> {
  const key = join(scratch, 'tls-key.pem')
  execFileSync(
    'openssl',
    [
      'req',
      '-x509',
      '-newkey',
      'ec',
      '-pkeyopt',
      'ec_paramgen_curve:prime256v1',
      '-nodes',
      '-keyout',
      key,
      '-out',
      host.caFile,
      '-days',
      '1',
      '-subj',
      `/CN=${updateHostName}`,
      '-addext',
      `subjectAltName=DNS:${updateHostName}`,
    ],
    { stdio: 'ignore' },
  )
  return { cert: await readFile(host.caFile), key: await readFile(key) }
}

// The update site over HTTPS, reached only through a loopback proxy that tunnels to it.
async function startUpdateSite(tls: { cert: Buffer; key: Buffer }): Promise<UpdateSite> {
  const files = new Map<string, Buffer>()
  const requests: UpdateSite['requests'] = []
  const https: HttpsServer = createHttpsServer(tls, (request, response) => {
    const path = request.url ?? ''
    requests.push({ path, accept: request.headers.accept })
    const body = files.get(path)
    if (!body) return void response.writeHead(404).end()
    response.writeHead(200, { 'content-length': body.length }).end(body)
  })
  const proxy: HttpServer = createHttpServer((_request, response) => response.writeHead(405).end())
  proxy.on('connect', (request, socket, head) => {
    if (request.url !== `${updateHostName}:443`) return void socket.end('HTTP/1.1 403 Forbidden\r\n\r\n')
    socket.write('HTTP/1.1 200 Connection Established\r\n\r\n')
    if (head.length > 0) socket.unshift(head)
    https.emit('connection', socket)
  })
  await new Promise<void>((resolve) => proxy.listen(0, '127.0.0.1', resolve))
  return {
    files,
    requests,
    proxy: `http://127.0.0.1:${(proxy.address() as AddressInfo).port}`,
    close: async () => {
      proxy.closeAllConnections()
      https.closeAllConnections()
      await new Promise((resolve) => proxy.close(resolve))
      await new Promise((resolve) => https.close(resolve))
    },
  }
}

// The base64 of a minisign signature file for `content`, made with `secretKey`.
async function sign(content: Buffer, secretKey: string): Promise<string> {
  const file = join(scratch, 'installer.bin')
  await writeFile(file, content)
  execFileSync('minisign', ['-S', '-s', secretKey, '-m', file, '-x', `${file}.minisig`, '-t', 'timestamp:0'], {
    stdio: 'ignore',
  })
  return (await readFile(`${file}.minisig`)).toString('base64')
}

// The key id as the service names it: the public key's id bytes, most significant first.
async function keyId(publicKeyFile: string): Promise<string> {
  const line = (await readFile(publicKeyFile, 'utf8')).split('\n')[1] ?? ''
  return Buffer.from(Buffer.from(line, 'base64').subarray(2, 10)).reverse().toString('hex').toUpperCase()
}

const installerPath = '/files/talvo-lumenfold-0.6.0-setup.exe'

// Publishes version 0.6.0 with an installer signed by `secretKey`; returns the manifest.
async function publish(installer: Buffer, secretKey: string) {
  const manifest = {
    version: '0.6.0',
    notes: 'Faster sync and printable report cards',
    pub_date: '2026-03-01T08:00:00Z',
    platforms: {
      'windows-x86_64': {
        url: `https://${updateHostName}${installerPath}`,
        signature: await sign(installer, secretKey),
      },
    },
  }
  site.files.set('/downloads/latest.json', Buffer.from(JSON.stringify(manifest)))
  site.files.set(installerPath, installer)
  site.requests.length = 0
  return manifest
}

type Downloaded =
  | { ok: true; update: Record<string, unknown>; bytes: unknown; events: unknown[] }
  | { ok: false; error: unknown; type: string }

// The page checks, then downloads the update it found, collecting the progress events.
function checkAndDownload(session: Session): Promise<Downloaded> {
  return session.executeAsync<Downloaded>(
    `const done = arguments[0];
     const bridge = window.__TALVO_BRIDGE__;
     (async () => {
       const update = await bridge.invoke("plugin:updater|check", {});
       const events = [];
       let finished;
       const allEvents = new Promise((resolve) => (finished = resolve));
       const onEvent = new bridge.Channel((event) => {
         events.push(event);
         if (event.event === "Finished") finished();
       });
       const bytes = await bridge.invoke("plugin:updater|download", { onEvent, rid: update.rid });
       await allEvents;
       return { ok: true, update, bytes, events };
     })().then(done, (error) => done({ ok: false, error, type: typeof error }));`,
  )
}

function withHost(body: (session: Session) => Promise<void>): Promise<void> {
  return runHost(driver, home, body)
}

test('a page finds the newer version and downloads it with its progress events in order', async () => {
  const installer = Buffer.concat([Buffer.from('MZ'), randomBytes(300_000)])
  const manifest = await publish(installer, host.secretKey)
  await withHost(async (session) => {
    const result = await checkAndDownload(session)
    assert.ok(result.ok, JSON.stringify(result))
    const { rid, ...info } = result.update
    assert.equal(typeof rid, 'number')
    assert.deepEqual(info, {
      currentVersion: '0.5.0',
      version: '0.6.0',
      date: '2026-03-01T08:00:00Z',
      body: 'Faster sync and printable report cards',
      rawJson: manifest,
    })
    assert.equal(typeof result.bytes, 'number')
    assert.notEqual(result.bytes, rid)

    const [started, ...rest] = result.events
    const finished = rest.pop()
    assert.deepEqual(started, { event: 'Started', data: { contentLength: installer.length } })
    assert.deepEqual(finished, { event: 'Finished' })
    assert.ok(rest.length > 0)
    let received = 0
    for (const event of rest as { event: string; data: { chunkLength: number } }[]) {
      assert.equal(event.event, 'Progress')
      received += event.data.chunkLength
    }
    assert.equal(received, installer.length, 'the chunks add up to the whole installer')

    assert.deepEqual(site.requests, [
      { path: '/downloads/latest.json', accept: 'application/json' },
      { path: installerPath, accept: 'application/octet-stream' },
    ])
    // This build's installer kind, from the marker in the executable.
    const kind = await session.executeAsync<unknown>(
      `window.__TALVO_BRIDGE__.invoke("plugin:app|bundle_type").then(arguments[0], arguments[0]);`,
    )
    assert.equal(kind, 'nsis')
  })
})

test("an installer signed by another key is refused with the service's text", async () => {
  await publish(Buffer.concat([Buffer.from('MZ'), randomBytes(1000)]), otherKey)
  const expected =
    `the signature was made with another key: key id ${await keyId(join(scratch, 'other.pub'))}` +
    ` instead of ${await keyId(host.publicKey)}`
  await withHost(async (session) => {
    assert.deepEqual(await checkAndDownload(session), { ok: false, error: expected, type: 'string' })
  })
})
