// The UI kit in real Chromium with no network: the theme tokens colour the kit, the
// bundled fonts render, and the print rules apply in print media.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { createReadStream } from 'node:fs'
import { mkdtemp, rm, stat } from 'node:fs/promises'
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http'
import type { AddressInfo } from 'node:net'
import { tmpdir } from 'node:os'
import { extname, join, normalize } from 'node:path'
import { chromium, type BrowserContext, type Page } from 'playwright-core'
import { build } from 'vite'
import viteReact from '@vitejs/plugin-react'
import tailwindcss from '@tailwindcss/vite'
import { CHROMIUM_FLAGS } from '../support/chromium.ts'

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.woff2': 'font/woff2',
}

function serveStatic(root: string): Promise<Server> {
  const serve = async (request: IncomingMessage, response: ServerResponse) => {
    const path = normalize(decodeURIComponent(new URL(request.url ?? '/', 'http://x').pathname))
    const file = join(root, path === '/' ? 'index.html' : path)
    if (!file.startsWith(root) || !(await stat(file).catch(() => null))?.isFile()) {
      response.writeHead(404).end()
      return
    }
    response.writeHead(200, { 'content-type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream' })
    createReadStream(file).pipe(response)
  }
  // A request the server cannot read (a malformed escape in its path) is answered, not left to end the run.
  const server = createServer((request, response) => {
    serve(request, response).catch((error: unknown) => response.writeHead(400).end(String(error)))
  })
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)))
}

describe('UI kit page in Chromium, offline', () => {
  let workDir: string
  let server: Server
  let context: BrowserContext
  let page: Page
  const foreignRequests: string[] = []

  before(async () => {
    workDir = await mkdtemp(join(tmpdir(), 'kit-page-'))
    const outDir = join(workDir, 'dist')
    await build({
      root: join(import.meta.dirname, 'kit-page'),
      configFile: false,
      logLevel: 'error',
      plugins: [tailwindcss(), viteReact()],
      build: { outDir, emptyOutDir: true },
    })
    server = await serveStatic(outDir)
    const origin = `http://127.0.0.1:${(server.address() as AddressInfo).port}`

    context = await chromium.launchPersistentContext(join(workDir, 'profile'), {
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: CHROMIUM_FLAGS,
      viewport: { width: 1024, height: 900 },
    })
    // Everything must come from the page's own origin: nothing reaches a font service.
    await context.route('**/*', (route) => {
      const url = route.request().url()
      if (url.startsWith(origin)) return route.continue()
      foreignRequests.push(url)
      return route.abort()
    })
    page = await context.newPage()
    await page.goto(`${origin}/`)
    await page.locator('#primary-button').waitFor()
    await page.evaluate(() => document.fonts.ready)
  })

  after(async () => {
    await context?.close()
    await new Promise((resolve) => (server ? server.close(resolve) : resolve(undefined)))
    if (workDir) await rm(workDir, { recursive: true, force: true })
  })

  it('renders Manrope and Fraunces from the build without any other host', async () => {
    const fonts = await page.evaluate(() => ({
      loaded: [...document.fonts]
        .filter((face) => face.status === 'loaded')
        .map((face) => face.family.replaceAll('"', '')),
      body: getComputedStyle(document.body).fontFamily,
      display: getComputedStyle(document.getElementById('display')!).fontFamily,
      manrope: document.fonts.check('16px Manrope'),
      fraunces: document.fonts.check('16px Fraunces'),
    }))
    assert.ok(fonts.loaded.includes('Manrope'), `loaded faces: ${fonts.loaded.join(', ')}`)
    assert.ok(fonts.loaded.includes('Fraunces'), `loaded faces: ${fonts.loaded.join(', ')}`)
    assert.match(fonts.body, /^"?Manrope"?,/)
    assert.match(fonts.display, /^"?Fraunces"?,/)
    assert.ok(fonts.manrope && fonts.fraunces)
    assert.deepEqual(foreignRequests, [])
  })

  it('colours the kit through the tokens, and a token override recolours it', async () => {
    const colours = () =>
      page.evaluate(() => {
        const probe = document.createElement('div')
        probe.style.color = 'var(--primary)'
        document.body.append(probe)
        const primary = getComputedStyle(probe).color
        probe.remove()
        const button = getComputedStyle(document.getElementById('primary-button')!)
        const radius = getComputedStyle(document.documentElement).getPropertyValue('--radius').trim()
        return { primary, button: button.backgroundColor, radius }
      })
    const before = await colours()
    assert.equal(before.button, before.primary)
    assert.equal(before.radius, '.625rem')

    // The button eases between colours, so wait for the transition to settle.
    const buttonSettlesOn = (colour: string) =>
      page.waitForFunction(
        (expected) => getComputedStyle(document.getElementById('primary-button')!).backgroundColor === expected,
        colour,
        { timeout: 5_000 },
      )
    await page.evaluate(() => document.documentElement.style.setProperty('--primary', 'rgb(200, 30, 60)'))
    await buttonSettlesOn('rgb(200, 30, 60)')
    await page.evaluate(() => document.documentElement.style.removeProperty('--primary'))
    await buttonSettlesOn(before.button)
  })

  it('draws a gradient ring as a pass-through pseudo-element over the whole element', async () => {
    const ring = await page.evaluate(() => {
      const element = document.getElementById('ring')!
      const before = getComputedStyle(element, '::before')
      return {
        position: getComputedStyle(element).position,
        shadow: getComputedStyle(element).boxShadow,
        content: before.content,
        placed: [before.position, before.top, before.left, before.paddingTop].join(' '),
        pointerEvents: before.pointerEvents,
        image: before.backgroundImage,
      }
    })
    assert.equal(ring.position, 'relative')
    assert.notEqual(ring.shadow, 'none')
    assert.equal(ring.content, '""')
    assert.equal(ring.placed, 'absolute 0px 0px 1px')
    assert.equal(ring.pointerEvents, 'none')
    assert.match(ring.image, /^linear-gradient\(140deg/)
  })

  it('leaves the page clickable after a select inside a dialog and the dialog close', async () => {
    await page.getByRole('button', { name: 'Choose class' }).click()
    await page.getByRole('combobox', { name: 'Class' }).click()
    await page.getByRole('option', { name: 'Form 6B' }).click()
    await page.locator('[role=listbox]').waitFor({ state: 'detached' })
    // The open dialog keeps its own hold on the page body.
    assert.equal(await page.evaluate(() => document.body.style.pointerEvents), 'none')
    await page.keyboard.press('Escape')
    await page.locator('[role=dialog]').waitFor({ state: 'detached' })
    await page.getByRole('button', { name: 'Clicked 0' }).click({ timeout: 5_000 })
    await page.getByRole('button', { name: 'Clicked 1' }).waitFor()
    assert.equal(await page.evaluate(() => document.body.style.pointerEvents), '')
  })

  it('hides no-print parts and prints the sheet in black with ruled cells', async () => {
    const look = () =>
      page.evaluate(() => {
        const style = (id: string) => getComputedStyle(document.getElementById(id)!)
        return {
          button: style('primary-button').display,
          screenOnly: style('screen-only').display,
          sheetColour: style('sheet').color,
          sheetShadow: style('sheet').boxShadow,
          cellBorder: `${style('cell').borderTopWidth} ${style('cell').borderTopStyle} ${style('cell').borderTopColor}`,
          cellPadding: `${style('cell').paddingTop} ${style('cell').paddingLeft}`,
        }
      })
    assert.notEqual((await look()).button, 'none')

    await page.emulateMedia({ media: 'print' })
    const printed = await look()
    await page.emulateMedia({ media: 'screen' })
    assert.equal(printed.button, 'none')
    assert.equal(printed.screenOnly, 'none')
    assert.equal(printed.sheetColour, 'rgb(0, 0, 0)')
    assert.equal(printed.sheetShadow, 'none')
    assert.equal(printed.cellBorder, '1px solid rgb(153, 153, 153)')
    assert.equal(printed.cellPadding, '6px 8px')
  })
})
