// Communication inside the real desktop host: announcements pulled into the mirror show while the
// backend is stopped; a CSV download lands in the user's download folder without overwriting; a
// library file's "Open" hands its signed link to the system's default browser.
import assert from 'node:assert/strict'
import { chmod, mkdir, readFile, readdir, writeFile } from 'node:fs/promises'
import { readdirSync } from 'node:fs'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { test } from 'node:test'
import { waitUntil } from '../support/wait.ts'
import { hasText, typeInto } from '../support/desktop-page.ts'
import { newSession, type Session } from '../support/webdriver.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'

const DEMO_PASSWORD = 'demo-pass-7740'

// Its update check goes nowhere.
const app = demoSchoolDesktop(DEMO_PASSWORD, {
  host: { updateEndpoint: 'https://127.0.0.1:9/latest.json' },
  prepare: ({ home }) => prepareDesktop(home.folder),
})

// The user's download folder, and a stand-in default browser that notes each address it is given.
async function prepareDesktop(folder: string) {
  await mkdir(join(folder, 'config'), { recursive: true })
  await writeFile(join(folder, 'config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n')
  await mkdir(join(folder, 'Downloads'))
  await writeFile(join(folder, 'Downloads', 'report.csv'), 'kept\n')
  const browser = join(folder, 'browser.sh')
  await writeFile(browser, `#!/bin/sh\necho "$1" >> "${join(folder, 'opened.txt')}"\n`)
  await chmod(browser, 0o755)
  await mkdir(join(folder, 'data', 'applications'), { recursive: true })
  await writeFile(
    join(folder, 'data', 'applications', 'test-browser.desktop'),
    `[Desktop Entry]\nType=Application\nName=Test browser\nExec=${browser} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n`,
  )
  await writeFile(
    join(folder, 'config', 'mimeapps.list'),
    '[Default Applications]\nx-scheme-handler/http=test-browser.desktop\nx-scheme-handler/https=test-browser.desktop\n',
  )
}

const until = <T>(probe: () => T | Promise<T>, what: string, timeoutMs = 30_000) =>
  waitUntil(probe, what, { timeoutMs, intervalMs: 200 })

// A real click through the driver, which the page sees as the user's gesture.
async function clickByXPath(session: Session, xpath: string) {
  const base = `${app.driver.url}/session/${session.id}`
  const post = async (path: string, body: unknown) => {
    const reply = await fetch(`${base}${path}`, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: JSON.stringify(body),
    })
    const payload = (await reply.json()) as { value: Record<string, string> }
    if (!reply.ok) throw new Error(`${path}: ${JSON.stringify(payload.value)}`)
    return payload.value
  }
  const element = await post('/element', { using: 'xpath', value: xpath })
  await post(`/element/${Object.values(element)[0]}/click`, {})
}

function mirrorTitles(): string[] {
  const folder = join(app.home.folder, 'config', 'org.talvo.lumenfold')
  let file: string | undefined
  try {
    file = readdirSync(folder).find((name) => /^talvo-local-.*\.db$/.test(name))
  } catch {
    return [] // not made yet
  }
  if (!file) return []
  const db = new DatabaseSync(join(folder, file), { readOnly: true })
  try {
    return (db.prepare('SELECT data FROM announcements').all() as { data: string }[]).map(
      (r) => JSON.parse(r.data).title,
    )
  } catch {
    return []
  } finally {
    db.close()
  }
}

test(
  'announcements show from the mirror offline, downloads are saved apart, library links open in the browser',
  { timeout: 300_000 },
  async () => {
    const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
    const session = await newSession(app.driver, app.home.launcher)
    try {
      await until(() => session.execute<boolean>("return !!document.querySelector('#auth-email')"), 'the sign-in form')
      await typeInto(session, '#auth-email', admin.email)
      await typeInto(session, '#auth-password', admin.password)
      await clickByXPath(session, "//button[normalize-space()='Sign In']")
      await until(async () => mirrorTitles().includes('Science fair'), 'the first pull of the announcements', 60_000)

      await app.web.pause()
      await session.navigate('talvo://localhost/announcements')
      for (const title of ['Science fair', 'Staff meeting', 'Water cut on Monday', 'Term fees'])
        await hasText(session, title)

      // Two downloads of the same name beside a file the user already has.
      for (const text of ['first', 'second'])
        await session.execute(
          `const link = document.createElement("a");
         link.href = URL.createObjectURL(new Blob([arguments[0]], { type: "text/csv" }));
         link.download = "report.csv";
         document.body.appendChild(link); link.click(); link.remove();`,
          text,
        )
      // Each download's name is reserved as an empty file before its bytes arrive, so the check
      // waits for the contents, not for the names.
      const downloads = join(app.home.folder, 'Downloads')
      const saved = () =>
        Promise.all(
          ['report (1).csv', 'report (2).csv'].map((name) => readFile(join(downloads, name), 'utf8').catch(() => '')),
        )
      await until(async () => (await saved()).every((text) => text !== ''), 'both downloads', 15_000)
      assert.equal((await readdir(downloads)).length, 3)
      assert.equal(await readFile(join(downloads, 'report.csv'), 'utf8'), 'kept\n')
      assert.deepEqual(new Set(await saved()), new Set(['first', 'second']))

      await app.web.restart()
      await session.navigate('talvo://localhost/library')
      await hasText(session, 'Fractions worksheet')
      await clickByXPath(
        session,
        "//*[@data-testid='library-card'][.//*[normalize-space()='Fractions worksheet']]//button[normalize-space()='Open']",
      )
      const opened = await until(
        async () => readFile(join(app.home.folder, 'opened.txt'), 'utf8').catch(() => ''),
        'the browser to be handed the link',
      )
      assert.match(
        opened,
        new RegExp(`^${app.web.url}/storage/v1/object/sign/library-files/.+Fractions_worksheet\\.txt\\?token=`),
      )
      assert.equal(await session.url(), 'talvo://localhost/library', 'the window stays on the library')
    } finally {
      await session.close()
    }
  },
)
