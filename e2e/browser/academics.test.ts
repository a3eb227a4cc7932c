// The academic structure in real Chromium against the local backend's web deployment, as the
// demonstration school's administrator takes it: a subject, a class with students and a subject
// teacher, periods with a clash refused, a new current term, and the home's schedule and charts.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { chromium, type BrowserContext, type Page } from 'playwright-core'
import { CHROMIUM_FLAGS, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-5172'

describe('academic structure in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let profileDir: string
  let context: BrowserContext
  let page: Page

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    profileDir = await mkdtemp(join(tmpdir(), 'talvo-chromium-'))
    context = await chromium.launchPersistentContext(profileDir, {
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: CHROMIUM_FLAGS,
      viewport: { width: 1400, height: 1000 },
    })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    page = await context.newPage()
    page.on('dialog', (dialog) => void dialog.accept())
    const admin = web.demoAccounts.find((account) => account.role === 'admin')!
    await signInOnPage(page, web.url, admin.email, admin.password)
  })

  after(async () => {
    await context?.close()
    await web?.stop()
    if (profileDir) await rm(profileDir, { recursive: true, force: true })
  })

  async function choose(label: string, option: string, scope = page.locator('body')) {
    await scope.getByRole('combobox', { name: label, exact: true }).click()
    await page.getByRole('option', { name: option, exact: true }).click()
  }

  it('creates a subject and a class, enrols students and assigns the subject with its teacher', async () => {
    await page.goto(`${web.url}/subjects`)
    await page.getByRole('button', { name: 'Add subject' }).first().click()
    await page.fill('#subject-name', 'Philosophy')
    await page.fill('#subject-code', 'PHI')
    await page.fill('#subject-coefficient', '0')
    await page.getByRole('dialog').getByRole('button', { name: 'Add subject' }).click()
    await page.getByText('Subject added').waitFor()
    const row = page.getByTestId('subject-row').filter({ hasText: 'Philosophy' })
    await row.waitFor()
    // A coefficient of 0 is stored as 1.
    assert.match(await row.innerText(), /PHI\s+1\s+Not assigned/)

    await page.goto(`${web.url}/classes`)
    await page.getByRole('button', { name: 'Add class' }).first().click()
    await page.fill('#class-name', 'Form 5, Arts')
    await page.fill('#class-room', 'Room 501')
    await page.getByRole('dialog').getByRole('button', { name: 'Add class' }).click()
    await page.getByText('Class added').waitFor()
    await page.getByTestId('class-row').filter({ hasText: 'Form 5, Arts' }).click()
    await page.getByRole('heading', { name: 'Form 5, Arts' }).waitFor()

    const roster = page.getByTestId('roster')
    for (let i = 0; i < 2; i++) {
      await roster.getByRole('combobox', { name: 'Add a student…' }).click()
      await page.getByRole('option').first().click()
      await roster.getByRole('button', { name: 'Enroll' }).click()
      await page.getByText('Student enrolled').last().waitFor()
    }
    await roster.getByText('Roster (2)').waitFor()

    const subjects = page.getByTestId('class-subjects')
    await choose('Add a subject…', 'Philosophy', subjects)
    const teacherPicker = subjects.getByRole('combobox', { name: 'Subject teacher' }).last()
    await teacherPicker.click()
    const teacherName = (await page.getByRole('option').nth(1).innerText()).trim()
    await page.getByRole('option').nth(1).click()
    await subjects.getByRole('button', { name: 'Assign' }).click()
    await page.getByText('Subject assigned').waitFor()
    const assigned = subjects.getByTestId('class-subject').filter({ hasText: 'Philosophy · PHI' })
    await assigned.getByText('Coefficient 1').waitFor()
    assert.equal((await assigned.getByRole('combobox').innerText()).trim(), teacherName)

    await page.goto(`${web.url}/classes`)
    // The figures fill in as their reads arrive after the list itself.
    await page.waitForFunction(() =>
      [...document.querySelectorAll<HTMLElement>('[data-testid=class-row]')].some((row) =>
        /^Form 5, Arts\tPhilosophy\t.*\tRoom 501\t2\t/.test(row.innerText),
      ),
    )
  })

  it('places periods and refuses a clash with its message', async () => {
    await page.goto(`${web.url}/timetable`)
    await choose('Choose a class', 'Form 5, Arts')
    await page.getByText('0 periods scheduled').waitFor()
    await page.getByRole('button', { name: 'Add a period on Monday' }).click()
    const dialog = page.getByRole('dialog')
    await choose('Subject', 'Philosophy', dialog)
    await dialog.locator('#slot-room').fill('Room 501')
    await dialog.getByRole('button', { name: 'Add period' }).click()
    await page.getByText('Period added').waitFor()
    await page.getByText('1 period scheduled').waitFor()

    // Another period of the same class at an overlapping time.
    await page.getByRole('button', { name: 'Add a period on Monday' }).click()
    await dialog.locator('#slot-start').fill('08:30')
    await dialog.locator('#slot-end').fill('09:30')
    await dialog.getByRole('button', { name: 'Add period' }).click()
    assert.equal(
      (await dialog.getByRole('alert').innerText()).trim(),
      'Class conflict: Form 5, Arts already has Philosophy from 08:00 to 09:00.',
    )
    // The demonstration timetable has Form 1A in Room 101 on Mondays from 09:00 to 10:00; the room
    // matches whatever its case and surrounding spaces.
    await dialog.locator('#slot-start').fill('09:00')
    await dialog.locator('#slot-end').fill('10:00')
    await dialog.locator('#slot-room').fill('  room 101 ')
    await dialog.getByRole('button', { name: 'Add period' }).click()
    await dialog.getByRole('alert').getByText('Room conflict').waitFor()
    assert.equal(
      (await dialog.getByRole('alert').innerText()).trim(),
      'Room conflict: Room 101 is taken by Form 1A from 09:00 to 10:00.',
    )
    await dialog.locator('#slot-room').fill('')
    await dialog.getByRole('button', { name: 'Add period' }).click()
    await page.getByText('2 periods scheduled').waitFor()
  })

  it('sets a new current term and the old one loses its badge', async () => {
    await page.goto(`${web.url}/settings`)
    const terms = page.getByTestId('term')
    await terms.first().waitFor()
    const current = terms.filter({ has: page.getByText('Current', { exact: true }) })
    assert.equal(await current.count(), 1)
    const oldName = (await current.locator('p').first().innerText()).replace('Current', '').trim()
    const other = terms.filter({ has: page.getByRole('button', { name: 'Set current' }) }).first()
    const newName = (await other.locator('p').first().innerText()).trim()
    await other.getByRole('button', { name: 'Set current' }).click()
    await page.getByText(`${newName} is now the current term`).waitFor()
    await terms.filter({ hasText: oldName }).getByRole('button', { name: 'Set current' }).waitFor()
    const nowCurrent = terms.filter({ has: page.getByText('Current', { exact: true }) })
    assert.equal(await nowCurrent.count(), 1)
    assert.match(await nowCurrent.innerText(), new RegExp(newName))
  })

  it("shows the week's schedule and charts on the home", async () => {
    await page.goto(`${web.url}/dashboard`)
    const charts = page.getByTestId('dashboard-charts')
    await charts.getByText('Students by grade').waitFor()
    await charts.locator('.recharts-bar-rectangle').first().waitFor()
    await charts.locator('.recharts-pie-sector').first().waitFor()
    const upcoming = page.getByTestId('upcoming-schedule')
    await upcoming.getByRole('link', { name: 'Form 1A' }).first().waitFor()
    // Calendar week of the demonstration school: five school days of periods. The box draws only the
    // entries in view and stands in for the others with their height.
    const entries = await upcoming.locator('li').count()
    assert.ok(entries > 0)
    const listHeight = await upcoming.locator('ul').evaluate((list) => list.getBoundingClientRect().height)
    assert.ok(listHeight >= 25 * 50, `${listHeight} px`)
    await page.getByRole('combobox', { name: 'Range' }).click()
    await page.getByRole('option', { name: 'Selected day' }).click()
    await page.getByRole('button', { name: 'Next period' }).click()
    await page.getByTestId('schedule-range-label').waitFor()
  })
})
