// Report cards in real Chromium against the demonstration school: the administrator prints a
// student's card to PDF (one A4 page with name, average and rank), its QR code decodes to the
// public verification link, which opens signed out; a parent sees their own child's card with a
// rank and no editor but not another child's; the honour roll lists each class's best three.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { DatabaseSync } from 'node:sqlite'
import { join } from 'node:path'
import jsQR from 'jsqr'
import type { Browser, Page } from 'playwright-core'
import { launchChromium, signInOnPage } from '../support/chromium.ts'
import { startWebDeployment, type WebDeployment } from '../support/web-deployment.ts'

const DEMO_PASSWORD = 'demo-pass-4821'
// Not the deployment's own address: the link must carry the configured public origin.
const PUBLIC_ORIGIN = 'https://verify.talvo.test'

describe('report cards and verification in Chromium', { timeout: 600_000 }, () => {
  let web: WebDeployment
  let browser: Browser
  let db: DatabaseSync
  const query = <T>(sql: string, ...values: string[]) => db.prepare(sql).all(...values) as T[]

  async function signedIn(role: string): Promise<Page> {
    const account = web.demoAccounts.find((a) => a.role === role)!
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } })
    await context.addCookies([{ name: 'talvo_consent', value: 'essential', url: web.url }])
    const page = await context.newPage()
    await signInOnPage(page, web.url, account.email, DEMO_PASSWORD)
    return page
  }

  // The first demo parent's child, and a student of the school who is not theirs.
  function family() {
    const parent = web.demoAccounts.find((a) => a.role === 'parent')!
    const [child] = query<{ id: string; first_name: string; last_name: string; verification_code: string }>(
      `SELECT s.id, s.first_name, s.last_name, s.verification_code FROM students s JOIN guardian_links g ON g.student_id = s.id
       JOIN profiles p ON p.id = g.parent_profile_id WHERE p.email = ? ORDER BY s.last_name LIMIT 1`,
      parent.email,
    )
    const [other] = query<{ id: string }>(
      'SELECT id FROM students WHERE id NOT IN (SELECT student_id FROM guardian_links g JOIN profiles p ON p.id = g.parent_profile_id WHERE p.email = ?) LIMIT 1',
      parent.email,
    )
    return { child: child!, other: other! }
  }

  before(async () => {
    web = await startWebDeployment({
      demoPassword: DEMO_PASSWORD,
      clientEnv: { VITE_PUBLIC_WEB_ORIGIN: PUBLIC_ORIGIN },
    })
    db = new DatabaseSync(join(web.dataDir, 'talvo.db'))
    browser = await launchChromium()
  })

  after(async () => {
    await browser?.close()
    db?.close()
    await web?.stop()
  })

  it("prints a one-page card whose QR code opens the student's verification signed out", async () => {
    const { child } = family()
    const name = `${child.first_name} ${child.last_name}`
    const page = await signedIn('admin')
    await page.goto(`${web.url}/report-cards/${child.id}`)
    const card = page.getByTestId('report-card')
    await card.waitFor()
    const qr = card.getByAltText('Verification QR code')
    await qr.waitFor()
    // The rank comes from the backend; wait until the card shows it.
    await card.getByText(/\d+(st|nd|rd|th) out of \d+/).waitFor()

    const sidebar = page.getByRole('complementary')
    assert.equal(await sidebar.isVisible(), true, "the shell's sidebar is on screen")
    await page.emulateMedia({ media: 'print' })
    assert.equal(await sidebar.isVisible(), false, 'no shell sidebar in print')
    const printed = await card.innerText()
    assert.match(printed, new RegExp(name))
    assert.match(printed, /Overall average\s+\d+\.\d{2} \/ \d+/i)
    assert.match(printed, /Class rank\s+\d+(st|nd|rd|th) out of \d+/i)
    assert.equal(
      await page.getByRole('button', { name: 'Print / PDF' }).isVisible(),
      false,
      'no screen controls in print',
    )
    const pdf = await page.pdf({ format: 'A4', printBackground: true })
    assert.equal(pdf.subarray(0, 4).toString(), '%PDF')
    assert.equal(pdf.toString('latin1').match(/\/Type\s*\/Page(?!s)/g)?.length, 1, 'one A4 page')

    // Decode the QR image as printed.
    const pixels = await qr.evaluate(async (img: HTMLImageElement) => {
      const canvas = document.createElement('canvas')
      canvas.width = img.naturalWidth
      canvas.height = img.naturalHeight
      const ctx = canvas.getContext('2d')!
      ctx.drawImage(img, 0, 0)
      return {
        data: [...ctx.getImageData(0, 0, canvas.width, canvas.height).data],
        width: canvas.width,
        height: canvas.height,
      }
    })
    const decoded = jsQR(Uint8ClampedArray.from(pixels.data), pixels.width, pixels.height)
    assert.equal(decoded?.data, `${PUBLIC_ORIGIN}/verify/${child.verification_code}`)
    await page.context().close()

    // The same path on the deployment, signed out.
    const visitor = await (await browser.newContext()).newPage()
    await visitor.goto(`${web.url}${new URL(decoded.data).pathname}`)
    await visitor.getByRole('heading', { name }).waitFor()
    await visitor.getByText('Active student').waitFor()
    await visitor.goto(`${web.url}/verify/not-a-real-code`)
    await visitor.getByRole('heading', { name: 'Not verified' }).waitFor()
    await visitor.context().close()
  })

  it("shows a parent their child's card with a rank and no editor, and refuses another child's", async () => {
    const { child, other } = family()
    const page = await signedIn('parent')
    await page.goto(`${web.url}/report-cards/${child.id}`)
    const card = page.getByTestId('report-card')
    await card.getByText(/\d+(st|nd|rd|th) out of \d+/).waitFor()
    await card.getByText("Class teacher's remark").waitFor()
    assert.equal(await page.getByRole('button', { name: 'Save remarks' }).count(), 0)
    assert.equal(await page.getByRole('textbox').count(), 0)

    await page.goto(`${web.url}/report-cards/${other.id}`)
    await page.getByText('This report card is not available for your account.').waitFor()
    await page.context().close()
  })

  it("lists each class's best three on the honour roll", async () => {
    const page = await signedIn('student')
    await page.goto(`${web.url}/honour-roll`)
    const classes = page.getByTestId('honour-roll-class')
    await classes.first().waitFor()
    const expected = query<{ n: number }>(
      'SELECT COUNT(DISTINCT e.class_id) AS n FROM enrollments e JOIN marks m ON m.student_id = e.student_id',
    )[0]!.n
    assert.equal(await classes.count(), expected)
    for (let i = 0; i < expected; i++) {
      const entries = classes.nth(i).locator('li')
      assert.ok((await entries.count()) <= 3 && (await entries.count()) >= 1)
      assert.match(await entries.first().innerText(), /🥇.+\d+\.\d%/s)
    }
    await page.context().close()
  })
})
