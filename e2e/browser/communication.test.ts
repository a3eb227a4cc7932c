// Communication in real Chromium against the demonstration school, as its people use it: a class
// announcement reaches only that class's parents, a parent's message shows unread to the teacher
// until opened, a library file goes up, opens through its signed link and is deleted, the audit log
// shows the administrator's change, and platform staff export the leads.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { readFile } from 'node:fs/promises'
import { join } from 'node:path'
import { DatabaseSync } from 'node:sqlite'
import { createClient } from '@supabase/supabase-js'
import type { Browser, Page } from 'playwright-core'
import { launchChromium } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-6194'

describe('communication in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser
  let otherClass = ''

  before(async () => {
    web = await startWebDeployment({
      demoPassword: DEMO_PASSWORD,
      // The second parent also has a child in the second class, which the first parent does not.
      prepare: (dataDir) => {
        const db = new DatabaseSync(join(dataDir, 'talvo.db'))
        const row = db
          .prepare(
            `SELECT s.id AS student, c.name AS class, g.parent_profile_id AS parent, g.school_id AS school
             FROM classes c JOIN enrollments e ON e.class_id = c.id JOIN students s ON s.id = e.student_id,
                  guardian_links g JOIN profiles p ON p.id = g.parent_profile_id
             WHERE p.email LIKE 'parent2@%' ORDER BY c.rowid DESC LIMIT 1`,
          )
          .get() as { student: string; class: string; parent: string; school: string }
        otherClass = row.class
        db.prepare(
          `INSERT INTO guardian_links (id, school_id, parent_profile_id, student_id, relationship, created_at, updated_at)
           VALUES (lower(hex(randomblob(16))), ?, ?, ?, 'Father', '2026-01-01', '2026-01-01')`,
        ).run(row.school, row.parent, row.student)
        db.close()
      },
    })
    browser = await launchChromium()
  })

  after(async () => {
    await browser?.close()
    await web?.stop()
  })

  const account = (local: string) => web.demoAccounts.find((a) => a.email.startsWith(`${local}@`))!

  async function signedIn(local: string): Promise<Page> {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    const page = await context.newPage()
    const { email, password } = account(local)
    await page.goto(`${web.url}/auth`)
    await page.fill('#auth-email', email)
    await page.fill('#auth-password', password)
    await page.getByRole('button', { name: 'Sign In', exact: true }).click()
    await page.waitForURL(/\/dashboard$/)
    return page
  }

  async function choose(page: Page, label: string, option: string) {
    await page.getByRole('combobox', { name: label }).click()
    await page.getByRole('option', { name: option, exact: true }).click()
  }

  // What the feed shows a reader: the announcements the backend gives them.
  async function feedTitles(local: string): Promise<string[]> {
    const client = createClient(web.url, web.anonKey, { auth: { persistSession: false } })
    const { email, password } = account(local)
    await client.auth.signInWithPassword({ email, password })
    const { data, error } = await client
      .from('announcements')
      .select('*, classes(name)')
      .order('created_at', { ascending: false })
    assert.equal(error, null)
    return (data ?? []).map((a) => a.title as string)
  }

  it("publishes a class announcement that reaches that class's parents only", async () => {
    const page = await signedIn('admin')
    await page.goto(`${web.url}/announcements`)
    await page.getByRole('button', { name: 'New announcement' }).click()
    await page.fill('#announcement-title', 'Choir practice')
    await choose(page, 'Audience', 'A class')
    await choose(page, 'Class', otherClass)
    await page.fill('#announcement-body', 'Wednesday after school.\n<b>Bring water</b>')
    await page.getByRole('button', { name: 'Publish' }).click()
    await page.getByText('Announcement published').waitFor()
    const item = page.getByTestId('announcements-list').locator('li', { hasText: 'Choir practice' })
    await item.getByText(`Class · ${otherClass}`).waitFor()
    // Texts show as typed, never as markup.
    assert.match(await item.innerText(), /<b>Bring water<\/b>/)
    await page.context().close()

    assert.ok((await feedTitles('parent2')).includes('Choir practice'))
    const firstParent = await feedTitles('parent1')
    assert.ok(!firstParent.includes('Choir practice'))
    assert.ok(!firstParent.includes('Staff meeting'), 'staff-only notices never reach a parent')
  })

  it("shows a parent's message unread to the teacher until the teacher opens it", async () => {
    const parent = await signedIn('parent2')
    await parent.goto(`${web.url}/messages`)
    const contacts = parent.getByTestId('message-contact')
    await contacts.first().waitFor()
    assert.match(await contacts.last().innerText(), /School Administration/)
    const composer = parent.getByPlaceholder('Type a message…')
    await composer.fill('   ')
    await composer.press('Enter')
    await composer.fill('Is the maths test on Friday?\nThank you')
    await composer.press('Enter')
    await parent.getByTestId('message-thread').getByText('Is the maths test on Friday?').waitFor()
    await parent.waitForFunction(() => (document.querySelector('textarea') as HTMLTextAreaElement).value === '')
    assert.match(
      await contacts.first().innerText(),
      new RegExp(account('teacher1').name),
      "the child's homeroom teacher comes first",
    )
    await parent.context().close()

    const teacher = await signedIn('teacher1')
    await teacher.goto(`${web.url}/messages`)
    const parentContact = teacher.getByTestId('message-contact').filter({ hasText: account('parent2').name })
    await parentContact.getByTestId('unread-badge').waitFor()
    assert.equal(await parentContact.getByTestId('unread-badge').innerText(), '1')
    await parentContact.click()
    await teacher.getByTestId('message-thread').getByText('Is the maths test on Friday?').waitFor()
    await parentContact.getByTestId('unread-badge').waitFor({ state: 'detached' })
    await teacher.context().close()
  })

  it('uploads a library file that a teacher opens through its signed link, then deletes it', async () => {
    const admin = await signedIn('admin')
    await admin.goto(`${web.url}/library`)
    await admin.getByRole('button', { name: 'Add resource' }).click()
    await admin.getByRole('button', { name: 'Add resource' }).last().click()
    await admin.getByText('Title and file are required').waitFor()
    await admin.fill('#resource-title', 'Week 3 notes')
    await admin.fill('#resource-subject', 'Science')
    await admin.setInputFiles('#resource-file', {
      name: 'Week 3 notes (final).txt',
      mimeType: 'text/plain',
      buffer: Buffer.from('Photosynthesis\n'),
    })
    await admin.getByRole('button', { name: 'Add resource' }).last().click()
    await admin.getByText('Resource added').waitFor()
    await admin.getByTestId('library-card').filter({ hasText: 'Week 3 notes' }).waitFor()

    const teacher = await signedIn('teacher2')
    await teacher.goto(`${web.url}/library`)
    const card = teacher.getByTestId('library-card').filter({ hasText: 'Week 3 notes' })
    await card.waitFor()
    assert.equal(
      await card.getByRole('button', { name: 'Delete' }).count(),
      0,
      'only its uploader or an administrator deletes it',
    )
    assert.match(await card.innerText(), /Science/)
    const [opened] = await Promise.all([
      teacher.context().waitForEvent('page'),
      card.getByRole('button', { name: 'Open' }).click(),
    ])
    await opened.waitForLoadState()
    assert.match(opened.url(), /\/storage\/v1\/object\/sign\/library-files\/.+Week_3_notes__final_\.txt\?token=/)
    assert.equal(await opened.evaluate(() => window.opener), null)
    assert.match(await opened.innerText('body'), /Photosynthesis/)
    await teacher.context().close()

    await admin
      .getByTestId('library-card')
      .filter({ hasText: 'Week 3 notes' })
      .getByRole('button', { name: 'Delete' })
      .click()
    const confirm = admin.getByTestId('confirm-dialog')
    await confirm.getByText('Delete "Week 3 notes"?').waitFor()
    await confirm.getByTestId('confirm-action').click()
    await admin.getByText('Resource deleted').waitFor()
    await admin.getByTestId('library-card').filter({ hasText: 'Week 3 notes' }).waitFor({ state: 'detached' })
    const db = new DatabaseSync(join(web.dataDir, 'talvo.db'), { readOnly: true })
    const left = db.prepare("SELECT count(*) AS n FROM storage_objects WHERE name LIKE '%Week_3_notes%'").get() as {
      n: number
    }
    db.close()
    assert.equal(left.n, 0, 'the stored file went with its record')
    await admin.context().close()
  })

  it("shows the administrator's latest change at the top of the audit log", async () => {
    const client = createClient(web.url, web.anonKey, { auth: { persistSession: false } })
    await client.auth.signInWithPassword({ email: account('admin').email, password: DEMO_PASSWORD })
    const { data: student } = await client.from('students').select('id').limit(1).single()
    assert.equal((await client.from('students').update({ grade_level: 'Form 5' }).eq('id', student!.id)).error, null)

    const admin = await signedIn('admin')
    await admin.goto(`${web.url}/audit-log`)
    const first = admin.getByTestId('audit-log').locator('tbody tr').first()
    await first.waitFor()
    const text = await first.innerText()
    assert.match(text, /Update/)
    assert.match(text, /Student record/)
    assert.match(text, new RegExp(account('admin').name))
    await admin.context().close()
  })

  it('lets platform staff export the leads, formula-safe, and sends others to the dashboard', async () => {
    const db = new DatabaseSync(join(web.dataDir, 'talvo.db'))
    const lead = db.prepare(
      'INSERT INTO marketing_leads (id, kind, email, full_name, school_name, phone, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)',
    )
    lead.run(
      'l1',
      'demo',
      'head@lycee.cm',
      'Ada "Ace"',
      "=cmd|' /C calc'!A0",
      null,
      '2026-12-01T09:00:00.000000+00:00',
      '2026-12-01',
    )
    lead.run('l2', 'newsletter', 'reader@mail.org', null, null, null, '2026-12-02T09:00:00.000000+00:00', '2026-12-02')
    db.close()

    const teacher = await signedIn('teacher1')
    await teacher.goto(`${web.url}/leads`)
    await teacher.waitForURL(/\/dashboard$/)
    await teacher.context().close()

    await web.run(['staff', 'add', account('admin').email])
    const staff = await signedIn('admin')
    await staff.goto(`${web.url}/leads`)
    await staff.getByText('head@lycee.cm').waitFor()
    assert.equal(await staff.getByTestId('leads-demo').innerText(), '1')
    await staff.getByPlaceholder('Search by name, email or school').fill('lycee')
    assert.equal(await staff.getByTestId('leads-newsletter').innerText(), '0')
    const [download] = await Promise.all([
      staff.waitForEvent('download'),
      staff.getByRole('button', { name: 'Export CSV' }).click(),
    ])
    assert.equal(download.suggestedFilename(), 'talvo-leads.csv')
    const csv = await readFile(await download.path(), 'utf8')
    assert.equal(
      csv,
      'Type,Name,Email,School,Phone,Source,Language,Date,Message\n"demo","Ada ""Ace""","head@lycee.cm","\'=cmd|\' /C calc\'!A0","","","","2026-12-01T09:00:00.000Z",""',
    )
    await staff.context().close()
  })
})
