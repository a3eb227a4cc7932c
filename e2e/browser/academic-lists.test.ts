// The classes and subjects lists in real Chromium against the local backend's web deployment: a row's
// edit and delete buttons act on that row alone (the class row's own click opens the class), a delete
// waits for the confirmation, the coverage filter, the card view, and a teacher's classes list
// without the administrator's buttons.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import type { Browser, Page } from 'playwright-core'
import { launchChromium, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-6041'

describe('the classes and subjects lists in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD })
    browser = await launchChromium()
  })

  after(async () => {
    await browser?.close()
    await web?.stop()
  })

  async function signIn(role: string): Promise<Page> {
    const account = web.demoAccounts.find((candidate) => candidate.role === role)!
    const context = await browser.newContext({ viewport: { width: 1400, height: 900 } })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    const page = await context.newPage()
    await signInOnPage(page, web.url, account.email, DEMO_PASSWORD)
    return page
  }

  async function chooseCoverage(page: Page, option: string) {
    await page.getByRole('combobox', { name: 'Coverage', exact: true }).click()
    await page.getByRole('option', { name: option, exact: true }).click()
  }

  it('edits, filters and deletes a subject from its row, deleting only once confirmed', async () => {
    const page = await signIn('admin')
    await page.goto(`${web.url}/subjects`)
    await page.getByRole('button', { name: 'Add subject' }).first().click()
    await page.fill('#subject-name', 'Rhetoric')
    await page.fill('#subject-code', 'RHE')
    await page.fill('#subject-coefficient', '2.5')
    await page.getByRole('dialog').getByRole('button', { name: 'Add subject' }).click()
    await page.getByText('Subject added').waitFor()
    const row = page.getByTestId('subject-row').filter({ hasText: 'Rhetoric' })

    // The form opens filled with this row's subject, not another's.
    await row.getByRole('button', { name: 'Edit subject' }).click()
    const dialog = page.getByRole('dialog')
    await dialog.getByText('Edit subject').waitFor()
    assert.deepEqual(
      [
        await page.inputValue('#subject-name'),
        await page.inputValue('#subject-code'),
        await page.inputValue('#subject-coefficient'),
      ],
      ['Rhetoric', 'RHE', '2.5'],
    )
    await page.fill('#subject-code', ' RHT ')
    await dialog.getByRole('button', { name: 'Save changes' }).click()
    await page.getByText('Subject updated').waitFor()
    await row.filter({ hasText: 'RHT' }).waitFor()
    assert.match(await row.innerText(), /^Rhetoric\tRHT\t2\.5\tNot assigned\t—\t0/)

    // A subject in no class shows under "not assigned" and leaves the list of those on a timetable.
    await chooseCoverage(page, 'On a timetable')
    await row.waitFor({ state: 'detached' })
    await chooseCoverage(page, 'Not assigned to a class')
    await row.waitFor()
    await chooseCoverage(page, 'All subjects')

    const confirm = page.getByTestId('confirm-dialog')
    await row.getByRole('button', { name: 'Delete subject' }).click()
    await confirm.getByText('Delete Rhetoric? It will also be removed from any class.').waitFor()
    await confirm.getByRole('button', { name: 'Cancel' }).click()
    await confirm.waitFor({ state: 'detached' })
    assert.equal(await row.count(), 1)

    await row.getByRole('button', { name: 'Delete subject' }).click()
    await confirm.getByTestId('confirm-action').click()
    await page.getByText('Subject deleted').waitFor()
    await row.waitFor({ state: 'detached' })
    await page.context().close()
  })

  it("opens a class from its row or its card, and a row's edit button edits without opening it", async () => {
    const page = await signIn('admin')
    await page.goto(`${web.url}/classes`)
    const row = page.getByTestId('class-row').first()
    const name = (await row.locator('td').first().innerText()).trim()
    await row.getByRole('button', { name: 'Edit class' }).click()
    await page.getByRole('dialog').getByText('Edit class').waitFor()
    assert.equal(await page.inputValue('#class-name'), name)
    assert.equal(new URL(page.url()).pathname, '/classes')
    await page.keyboard.press('Escape')
    await page.getByRole('dialog').waitFor({ state: 'detached' })

    await row.click()
    await page.getByRole('heading', { name }).waitFor()
    assert.match(new URL(page.url()).pathname, /^\/classes\/.+/)

    await page.goto(`${web.url}/classes`)
    await page.getByRole('button', { name: 'Card view' }).click()
    assert.equal(await page.getByTestId('class-row').count(), 0)
    const card = page.getByRole('link').filter({ hasText: name }).first()
    await card.getByText(name, { exact: true }).waitFor()
    await card.click()
    await page.getByRole('heading', { name }).waitFor()
    await page.context().close()
  })

  it("shows a teacher the classes list without the administrator's buttons", async () => {
    const page = await signIn('teacher')
    await page.goto(`${web.url}/classes`)
    await page.getByTestId('class-row').first().waitFor()
    assert.equal(new URL(page.url()).pathname, '/classes')
    assert.equal(await page.getByRole('button', { name: 'Add class' }).count(), 0)
    assert.equal(await page.getByRole('button', { name: 'Edit class' }).count(), 0)
    assert.equal(await page.getByRole('columnheader', { name: 'Actions' }).count(), 0)
    await page.context().close()
  })
})
