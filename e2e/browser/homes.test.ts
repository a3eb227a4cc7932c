// The homes, the student profile and the teachers directory in Chromium against the
// demonstration school, as each of its people meets them after signing in.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { readFile } from 'node:fs/promises'
import { createClient } from '@supabase/supabase-js'
import type { Browser, Page } from 'playwright-core'
import { launchChromium, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type DemoAccount, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-4821'

describe('homes, student profile and teachers in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser
  let admin: Page

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    browser = await launchChromium()
    admin = await signedIn(account('admin'))
  })

  after(async () => {
    await browser?.close()
    await web?.stop()
  })

  const account = (role: string, nth = 0): DemoAccount => web.demoAccounts.filter((a) => a.role === role)[nth]!

  async function signedIn(who: DemoAccount): Promise<Page> {
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, acceptDownloads: true })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    const page = await context.newPage()
    await signInOnPage(page, web.url, who.email, who.password)
    return page
  }

  async function backendCount(table: string): Promise<number> {
    const client = createClient(web.url, web.anonKey, { auth: { persistSession: false } })
    const { error } = await client.auth.signInWithPassword({ email: account('admin').email, password: DEMO_PASSWORD })
    assert.equal(error, null)
    const { count } = await client.from(table).select('*', { count: 'exact', head: true })
    return count ?? -1
  }

  it("shows the administrator the school's real counts, fees and latest news", async () => {
    const [students, classes, teachers] = await Promise.all([
      backendCount('students'),
      backendCount('classes'),
      backendCount('teachers'),
    ])
    assert.ok(students > 0 && classes > 0 && teachers > 0)
    await admin.getByText('School overview').waitFor()
    await admin.getByTestId('count-students').getByText(String(students), { exact: true }).waitFor()
    await admin.getByTestId('count-classes').getByText(String(classes), { exact: true }).waitFor()
    await admin.getByTestId('count-teachers').getByText(String(teachers), { exact: true }).waitFor()
    await admin
      .getByTestId('fees-collected')
      .getByText(/Collection rate \d+%/)
      .waitFor()
    assert.doesNotMatch(await admin.getByTestId('latest-announcement').innerText(), /Nothing published/)
    await admin.getByText('Schedule filter').waitFor()
    assert.doesNotMatch(await admin.locator('main').innerText(), /being prepared/)
  })

  it('shows a teacher only their own classes and week, Monday first', async () => {
    const page = await signedIn(account('teacher'))
    await page.getByText('My classes').waitFor()
    await page.getByRole('heading', { name: account('teacher').name }).waitFor()
    await page.getByTestId('my-classes').locator('li').first().waitFor()
    await page.getByText('My timetable this week').waitFor()
    const days = await page.getByTestId('week-day').locator('p.font-semibold').allInnerTexts()
    const order = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday']
    assert.ok(days.length > 0)
    assert.deepEqual(
      days,
      [...days].sort((a, b) => order.indexOf(a) - order.indexOf(b)),
    )
    await page.context().close()
  })

  it('shows a student their own records in tabs', async () => {
    const page = await signedIn(account('student'))
    await page.getByRole('heading', { name: account('student').name }).waitFor()
    await page.getByRole('link', { name: 'View report card' }).waitFor()
    for (const tab of ['Grades', 'Announcements', 'Attendance']) await page.getByRole('tab', { name: tab }).click()
    assert.doesNotMatch(await page.locator('main').innerText(), /No student record linked|being prepared/)
    await page.context().close()
  })

  it("opens a student's profile, moves through its tabs, enrols and unenrols, and a parent links that child by code", async () => {
    await admin.goto(`${web.url}/students`)
    await admin.locator('tbody tr').first().getByRole('link').first().click()
    await admin.waitForURL(/\/students\/[^/]+$/)
    const name = (await admin.getByTestId('student-name').innerText()).trim()
    for (const tab of ['Attendance', 'Grades', 'Fees', 'Overview']) await admin.getByRole('tab', { name: tab }).click()
    await admin.getByText('Contact information').waitFor()

    const enrolled = admin.getByTestId('enrolled-classes').locator('li')
    const before = await enrolled.count()
    await admin.getByRole('combobox', { name: 'Enrol in class' }).click()
    const option = admin.getByRole('option').first()
    const className = (await option.innerText()).trim()
    await option.click()
    await admin.getByRole('button', { name: 'Enrol in class' }).click()
    await admin.getByTestId('enrolled-classes').getByRole('link', { name: className, exact: true }).waitFor()
    assert.equal(await enrolled.count(), before + 1)
    await enrolled
      .filter({ has: admin.getByRole('link', { name: className, exact: true }) })
      .getByRole('button', { name: 'Remove' })
      .click()
    await admin
      .getByTestId('enrolled-classes')
      .getByRole('link', { name: className, exact: true })
      .waitFor({ state: 'detached' })

    await admin.getByRole('button', { name: 'Generate parent invite' }).click()
    await admin.getByText('Parent invite created').waitFor()
    const code = (await admin.getByTestId('invite-list').locator('p.font-mono').first().innerText()).trim()

    const parent = await signedIn(account('parent'))
    await parent.getByText("Follow your child's attendance and results.").waitFor()
    const first = (await parent.getByTestId('child-panel').getByRole('heading').innerText()).trim()
    const linkButton = parent.getByRole('button', { name: 'Link child' })
    await parent.fill('#invite-code', code.slice(0, 5).toLowerCase())
    assert.equal(await parent.inputValue('#invite-code'), code.slice(0, 5))
    assert.equal(await linkButton.isDisabled(), true)
    await parent.fill('#invite-code', code.toLowerCase())
    await linkButton.click()
    await parent.getByText('Child linked to your account').waitFor()
    await parent.getByTestId('child-switcher').getByRole('button', { name }).waitFor()
    // The newly linked child does not take over the selection.
    assert.equal((await parent.getByTestId('child-panel').getByRole('heading').innerText()).trim(), first)
    await parent.getByTestId('child-switcher').getByRole('button', { name }).click()
    await parent.getByTestId('child-panel').getByRole('heading', { name }).waitFor()
    await parent.getByRole('tab', { name: 'Fees' }).click()
    await parent.context().close()
  })

  it('adds, edits and exports teachers', async () => {
    await admin.goto(`${web.url}/teachers`)
    await admin.getByText('Staff room').waitFor()
    await admin.getByTestId('teacher-row').first().waitFor()
    await admin.getByRole('button', { name: 'Add teacher' }).first().click()
    await admin.fill('#teacher-full_name', '=Zora Quill')
    await admin.fill('#teacher-subject', 'Astronomy')
    await admin.locator('form').getByRole('button', { name: 'Add teacher' }).click()
    await admin.getByText('Teacher added').waitFor()
    const row = admin.getByTestId('teacher-row').filter({ hasText: 'Zora Quill' })
    await row.getByRole('button', { name: 'Edit teacher' }).click()
    await admin.fill('#teacher-email', 'zora@school.test')
    await admin.getByRole('button', { name: 'Save changes' }).click()
    await admin.getByText('Teacher updated').waitFor()
    await row.getByText('zora@school.test').waitFor()

    await admin.getByPlaceholder('Search staff, subjects, contacts…').fill('astronomy')
    const [download] = await Promise.all([
      admin.waitForEvent('download'),
      admin.getByRole('button', { name: 'Export CSV' }).click(),
    ])
    assert.match(download.suggestedFilename(), /^teachers-\d{4}-\d{2}-\d{2}\.csv$/)
    const text = await readFile(await download.path(), 'utf8')
    assert.equal(
      text,
      'Name,Subject,Email,Phone,Classes,Learners,Attendance %,Account\n"\'=Zora Quill",Astronomy,zora@school.test,,0,0,,Invite pending',
    )

    await row.click()
    await admin.waitForURL(/\/teachers\/[^/]+$/)
    await admin.getByText('Assigned classes (0)').waitFor()
    await admin.getByText('No classes assigned yet.').waitFor()
  })
})
