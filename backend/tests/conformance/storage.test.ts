// Storage buckets through supabase-js: uploads, signed links, downloads, removal, and the
// refusals that keep each school's objects to itself.
import { test, before, after, describe } from 'node:test'
import assert from 'node:assert/strict'
import { startBackend, createSchool, type Backend, type School } from './support/backend.ts'

let backend: Backend
let a: School
let b: School

const MAX_UPLOAD = 64 * 1024

before(async () => {
  backend = await startBackend(['--max-upload-bytes', String(MAX_UPLOAD)])
  a = await createSchool(backend, 'alpha')
  b = await createSchool(backend, 'beta')
})
after(() => backend.stop())

const png = new Uint8Array([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 1, 2, 3])
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms))

describe('uploads and signed links', () => {
  test('a logo uploaded as a file is served by its signed link alone, with its own type', async () => {
    const path = `${a.id}/logo-1.png`
    const storage = a.admin.client.storage.from('school-logos')
    const up = await storage.upload(path, new Blob([png], { type: 'image/png' }), { upsert: true })
    assert.equal(up.error, null)
    assert.equal(up.data?.fullPath, `school-logos/${path}`)

    const signed = await storage.createSignedUrl(path, 3600)
    assert.equal(signed.error, null)
    // No apikey and no Authorization, as an <img src> would fetch it.
    const res = await fetch(signed.data!.signedUrl)
    assert.equal(res.status, 200)
    assert.equal(res.headers.get('content-type'), 'image/png')
    assert.deepEqual(new Uint8Array(await res.arrayBuffer()), png)

    // Every member of the school may open the logo.
    for (const member of [a.teacher, a.parent, a.student])
      assert.equal((await member.client.storage.from('school-logos').createSignedUrl(path, 3600)).error, null)
  })

  test('without upsert an existing object is refused; with upsert it is replaced', async () => {
    const path = `${a.id}/1700000000000-notes.txt`
    const files = a.teacher.client.storage.from('library-files')
    assert.equal((await files.upload(path, 'first', { contentType: 'text/plain' })).error, null)
    const again = await files.upload(path, 'second', { contentType: 'text/plain' })
    assert.equal(again.error?.message, 'The resource already exists')
    assert.equal((await files.upload(path, 'third', { contentType: 'text/markdown', upsert: true })).error, null)
    const download = await files.download(path)
    assert.equal(await download.data?.text(), 'third')
    assert.equal(download.data?.type, 'text/markdown')
  })

  test('a signed link stops working when it expires or is altered', async () => {
    const path = `${a.id}/1700000000001-expiring.txt`
    const files = a.admin.client.storage.from('library-files')
    await files.upload(path, 'soon gone', { contentType: 'text/plain' })
    const short = (await files.createSignedUrl(path, 1)).data!.signedUrl
    const long = (await files.createSignedUrl(path, 600)).data!.signedUrl

    const altered = long.replace(
      /token=([^.]+)\.([^.]+)\./,
      (_m, h, p) => `token=${h}.${p.slice(0, -2)}${p.endsWith('A') ? 'B' : 'A'}${p.slice(-1)}.`,
    )
    assert.notEqual(altered, long)
    assert.equal((await fetch(altered)).status, 400)
    // A valid token names one object only.
    const other = `${a.id}/1700000000002-other.txt`
    await files.upload(other, 'other', { contentType: 'text/plain' })
    assert.equal((await fetch(long.replace('expiring.txt', 'other.txt'))).status, 400)

    assert.equal((await fetch(long)).status, 200)
    await sleep(2100)
    const expired = await fetch(short)
    assert.equal(expired.status, 400)
    assert.match((await expired.json()).message, /expired/)
    assert.equal((await fetch(long)).status, 200)
  })

  test('removal by prefixes deletes the objects and their links', async () => {
    const path = `${a.id}/1700000000003-gone.txt`
    const files = a.admin.client.storage.from('library-files')
    await files.upload(path, 'x', { contentType: 'text/plain' })
    const link = (await files.createSignedUrl(path, 600)).data!.signedUrl
    const removed = await files.remove([path])
    assert.equal(removed.error, null)
    assert.deepEqual(
      removed.data?.map((o) => o.name),
      [path],
    )
    assert.equal((await fetch(link)).status, 404)
    assert.equal((await files.createSignedUrl(path, 600)).error?.message, 'Object not found')
  })
})

test('library files are saved, not shown, unless their type is a passive one', async () => {
  const files = a.teacher.client.storage.from('library-files')
  const cases: Array<[string, string, string | null]> = [
    ['page.html', 'text/html', 'attachment; filename="1-page.html"'],
    ['drawing.svg', 'image/svg+xml', 'attachment; filename="1-drawing.svg"'],
    ['notes.pdf', 'application/pdf', null],
    ['list.txt', 'text/plain; charset=utf-8', null],
  ]
  for (const [name, type, disposition] of cases) {
    const path = `${a.id}/1-${name}`
    assert.equal((await files.upload(path, new Blob(['<b>x</b>'], { type }), { contentType: type })).error, null)
    const link = (await a.parent.client.storage.from('library-files').createSignedUrl(path, 600)).data!.signedUrl
    const res = await fetch(link)
    assert.equal(res.status, 200)
    assert.equal(res.headers.get('content-disposition'), disposition, name)
    assert.equal(res.headers.get('content-security-policy'), 'sandbox')
    await res.arrayBuffer()
  }
})

describe('refusals', () => {
  test("paths are confined to the caller's school in every bucket", async () => {
    for (const bucket of ['school-logos', 'school-documents', 'library-files']) {
      const up = await a.admin.client.storage
        .from(bucket)
        .upload(`${b.id}/intruder.txt`, 'x', { contentType: 'text/plain' })
      assert.match(up.error?.message ?? '', /under your school's folder/, bucket)
    }
    const theirs = `${b.id}/logo-2.png`
    await b.admin.client.storage.from('school-logos').upload(theirs, new Blob([png], { type: 'image/png' }))
    assert.ok((await a.admin.client.storage.from('school-logos').createSignedUrl(theirs, 3600)).error)
    assert.ok((await a.admin.client.storage.from('school-logos').download(theirs)).error)
    assert.ok((await a.admin.client.storage.from('school-logos').remove([theirs])).error)
    assert.equal((await b.admin.client.storage.from('school-logos').createSignedUrl(theirs, 3600)).error, null)
  })

  test('names cannot leave the bucket or the school folder', async () => {
    const token = (await a.admin.client.auth.getSession()).data.session!.access_token
    const { request } = await import('node:http')
    // Sent as raw request targets: a URL parser would fold the dot segments before they left.
    const status = (target: string) =>
      new Promise<number>((resolve, reject) => {
        const req = request(
          `${backend.url}${target}`,
          {
            method: 'POST',
            path: target,
            headers: { apikey: backend.anonKey, authorization: `Bearer ${token}`, 'content-type': 'text/plain' },
          },
          (res) => {
            res.resume()
            resolve(res.statusCode!)
          },
        )
        req.on('error', reject)
        req.end('x')
      })
    for (const name of [
      `${a.id}/../../school-logos/${a.id}/x.txt`,
      `${a.id}/./x.txt`,
      `${a.id}//x.txt`,
      `${a.id}/a%5Cb.txt`,
      `${a.id}/`,
    ])
      assert.equal(await status(`/storage/v1/object/library-files/${name}`), 400, name)
    assert.equal(await status(`/storage/v1/object/library-files/${a.id}/1-fine.txt`), 200)
    assert.ok((await a.admin.client.storage.from('library-files').upload('x.txt', 'x')).error)
  })

  test("school documents are uploaded and opened by the school's administrators only", async () => {
    const path = `${a.id}/authorisation-1.pdf`
    const doc = new Blob(['%PDF-1.4'], { type: 'application/pdf' })
    assert.ok((await a.teacher.client.storage.from('school-documents').upload(path, doc)).error)
    assert.equal(
      (await a.admin.client.storage.from('school-documents').upload(path, doc, { upsert: true })).error,
      null,
    )
    for (const member of [a.teacher, a.parent, a.student])
      assert.ok((await member.client.storage.from('school-documents').createSignedUrl(path, 600)).error)
    assert.equal((await a.admin.client.storage.from('school-documents').createSignedUrl(path, 600)).error, null)
  })

  test('a teacher replaces or removes only the library files they uploaded', async () => {
    const path = `${a.id}/1700000000004-admin.txt`
    await a.admin.client.storage.from('library-files').upload(path, 'by admin', { contentType: 'text/plain' })
    const files = a.teacher.client.storage.from('library-files')
    assert.ok((await files.upload(path, 'by teacher', { upsert: true })).error)
    assert.ok((await files.remove([path])).error)
    assert.equal(await (await a.admin.client.storage.from('library-files').download(path)).data?.text(), 'by admin')
    const own = `${a.id}/1700000000005-teacher.txt`
    await files.upload(own, 'mine', { contentType: 'text/plain' })
    assert.deepEqual(
      (await files.remove([own])).data?.map((o) => o.name),
      [own],
    )
  })

  test('parents and students cannot upload; anonymous callers cannot sign', async () => {
    for (const member of [a.parent, a.student])
      assert.ok((await member.client.storage.from('library-files').upload(`${a.id}/1-x.txt`, 'x')).error)
    assert.ok((await backend.client().storage.from('school-logos').createSignedUrl(`${a.id}/logo-1.png`, 60)).error)
  })

  test('uploads larger than the configured limit are refused', async () => {
    const big = new Blob([new Uint8Array(MAX_UPLOAD + 1)], { type: 'application/octet-stream' })
    const res = await a.admin.client.storage.from('library-files').upload(`${a.id}/1-big.bin`, big)
    assert.equal(res.error?.message, 'The object exceeded the maximum allowed size')
    const fits = new Blob([new Uint8Array(MAX_UPLOAD)], { type: 'application/octet-stream' })
    assert.equal((await a.admin.client.storage.from('library-files').upload(`${a.id}/1-fits.bin`, fits)).error, null)
  })

  test('objects are stored in the data folder under their ids, never under their names', async () => {
    const { readdirSync } = await import('node:fs')
    const stored = readdirSync(`${backend.dataDir}/storage/library-files`)
    assert.ok(stored.length > 0)
    for (const name of stored) assert.match(name, /^[0-9a-f-]{36}$/)
  })
})
