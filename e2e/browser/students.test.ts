// The students and families road in Chromium against the demonstration school, as its
// administrator takes it: the roster, one student added, edited, exported and deleted, a large
// import with faulty lines, a parent invite redeemed on the sign-up page, and a duplicate merged.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { readFile, mkdtemp, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { createClient } from '@supabase/supabase-js'
import type { Browser, Page } from 'playwright-core'
import { launchChromium, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-4821'
const ADMIN_EMAIL = 'admin@demo.lumenfold.example'

describe('students and families in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser
  let admin: Page
  let work: string

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    browser = await launchChromium()
    work = await mkdtemp(join(tmpdir(), 'talvo-students-'))
    admin = await signedIn(ADMIN_EMAIL, DEMO_PASSWORD)
  })

  after(async () => {
    await browser?.close()
    await web?.stop()
    if (work) await rm(work, { recursive: true, force: true })
  })

  async function freshPage(): Promise<Page> {
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    return context.newPage()
  }

  async function signedIn(email: string, password: string): Promise<Page> {
    const page = await freshPage()
    await signInOnPage(page, web.url, email, password)
    return page
  }

  const rowOf = (page: Page, name: string) => page.locator('tbody tr', { hasText: name })

  it("shows the demonstration school's roster with its figures and insights", async () => {
    await admin.goto(`${web.url}/students`)
    await admin.getByText('41 enrolled').waitFor()
    await admin.locator('tbody tr').nth(40).waitFor()
    // Fees and attendance arrive with the insights: some students owe, some attended.
    await admin.locator('tbody tr td', { hasText: /^XAF / }).first().waitFor()
    await admin
      .locator('tbody tr td', { hasText: /^\d+%$/ })
      .first()
      .waitFor()
  })

  it('adds, edits, exports and deletes a student whose name starts with =', async () => {
    await admin.getByRole('button', { name: 'Add student' }).first().click()
    await admin.fill('#student-first_name', '=Zed')
    await admin.fill('#student-last_name', 'Formula')
    await admin.fill('#student-guardian_name', 'Obi, Grace')
    await admin.locator('form').getByRole('button', { name: 'Add student' }).click()
    await admin.getByText('Student added').waitFor()
    await rowOf(admin, 'Formula').waitFor()

    await rowOf(admin, 'Formula').getByRole('button', { name: 'Edit student' }).click()
    await admin.fill('#student-grade_level', 'Grade 9')
    await admin.getByRole('button', { name: 'Save changes' }).click()
    await admin.getByText('Student updated').waitFor()
    await rowOf(admin, 'Grade 9').waitFor()

    await admin.getByPlaceholder('Search students…').fill('formula')
    await admin.locator('tbody tr').nth(1).waitFor({ state: 'detached' })
    const [download] = await Promise.all([
      admin.waitForEvent('download'),
      admin.getByRole('button', { name: 'Export CSV' }).click(),
    ])
    assert.match(download.suggestedFilename(), /^students-\d{4}-\d{2}-\d{2}\.csv$/)
    const csv = await readFile(await download.path(), 'utf8')
    assert.deepEqual(csv.split('\n'), [
      'First name,Last name,Grade,Status,Email,Phone,Guardian,Guardian phone,Classes,Attendance %,Billed,Paid,Balance',
      `"'=Zed",Formula,Grade 9,active,,,"Obi, Grace",,,,0,0,0`,
    ])

    await rowOf(admin, 'Formula').getByRole('button', { name: 'Delete' }).click()
    const confirm = admin.getByTestId('confirm-dialog')
    await confirm.getByText('Delete =Zed Formula?').waitFor()
    await confirm.getByTestId('confirm-action').click()
    await admin.getByText('Student deleted').waitFor()
    await admin.getByText('No students found.').waitFor()
    await admin.getByPlaceholder('Search students…').fill('')
  })

  it('imports 1,200 students from a file with faulty lines, with notes and counts', async () => {
    const lines = ['First name,Last name,Grade,Status,Email']
    for (let i = 0; i < 1200; i += 1) lines.push(`Pupil${i},Imported,Grade 8,active,pupil${i}@school.example`)
    lines.splice(10, 0, 'Lonely,,Grade 8,active,')
    lines.splice(20, 0, ',,,,')
    lines.splice(30, 0, 'Grad,Uate,Grade 8,Graduated,grad@school')
    const file = join(work, 'import.csv')
    await writeFile(file, `\ufeff${lines.join('\r\n')}\r\n`)

    await admin.getByRole('button', { name: 'Import CSV' }).click()
    await admin.getByTestId('student-import-file').setInputFiles(file)
    await admin.getByText('1201 ready to import').waitFor()
    await admin.getByText('1 will be skipped').waitFor()
    await admin.getByText('Missing last name').waitFor()
    await admin.getByText('Unknown status "Graduated" — defaulted to active; Invalid email').waitFor()
    await admin.getByRole('button', { name: 'Import 1201 student(s)' }).click()
    await admin.getByText('1201 student(s) imported').waitFor({ timeout: 60_000 })
    await admin.getByText('1242 enrolled').waitFor()
  })

  it('issues a parent invite that a parent redeems on the sign-up page, linking the child', async () => {
    await admin.getByPlaceholder('Search students…').fill('Pupil7 ')
    await rowOf(admin, 'Pupil7 Imported').getByRole('link').click()
    await admin.getByRole('button', { name: 'Generate parent invite' }).click()
    await admin.getByText('Parent invite created').waitFor()
    const code = (await admin.getByTestId('invite-list').locator('p.font-mono').first().innerText()).trim()
    assert.match(code, /^[A-HJ-NP-Z2-9]{8}$/)
    await admin.getByText('Parent · expires').waitFor()

    const parent = await freshPage()
    await parent.goto(`${web.url}/parent-signup?invite=${code.toLowerCase()}`)
    assert.equal(await parent.inputValue('#invite-code'), code)
    await parent.getByText('Linking to Pupil7 Imported').waitFor()
    await parent.fill('#signup-full-name', 'Nadia Imported')
    await parent.fill('#signup-email', 'nadia@family.example')
    await parent.fill('#signup-password', 'family-pass-2026')
    await parent.getByRole('button', { name: 'Create parent account' }).click()
    await parent.getByText('Welcome — your child is linked to your account').waitFor()
    await parent.waitForURL(`${web.url}/dashboard`)

    const client = createClient(web.url, web.anonKey, { auth: { persistSession: false } })
    await client.auth.signInWithPassword({ email: 'nadia@family.example', password: 'family-pass-2026' })
    const { data } = await client.from('guardian_links').select('students(first_name, last_name)')
    assert.deepEqual(data, [{ students: { first_name: 'Pupil7', last_name: 'Imported' } }])

    // The used code is refused and the list shows it used.
    await parent.goto(`${web.url}/parent-signup?invite=${code}`)
    await parent.getByText('This invite code has already been used.').waitFor()
    assert.equal(await parent.getByRole('button', { name: 'Create parent account' }).isDisabled(), true)
    await admin.reload()
    await admin.getByTestId('invite-list').getByText('used').waitFor()
  })

  it("merges the demonstration school's duplicate pair after confirmation", async () => {
    await admin.goto(`${web.url}/duplicate-students`)
    const card = admin.getByTestId('duplicate-group')
    await card.getByText('2 records look like the same student').waitFor()
    await card.getByRole('button', { name: 'Merge duplicate into keeper' }).click()
    await admin.getByTestId('confirm-dialog').getByRole('button', { name: 'Merge' }).click()
    await admin.getByText('Student merged.').waitFor()
    await admin.getByText('No likely duplicates found').waitFor()
  })
})
