// Completes the static client build in client/dist: the framework writes the
// pre-rendered document only as "_shell.html", and the desktop host and the web
// deployment also serve it as "index.html". Checks what the host relies on.
import { copyFileSync, existsSync, readdirSync } from 'node:fs'
import { join } from 'node:path'

const dist = join(import.meta.dirname, '..', 'dist')
const shell = join(dist, '_shell.html')
const index = join(dist, 'index.html')

function fail(message: string): never {
  console.error(`finish-build: ${message}`)
  process.exit(1)
}

if (!existsSync(shell)) fail(`${shell} is missing; the document shell was not pre-rendered`)
copyFileSync(shell, index)

const stylesheets = readdirSync(join(dist, 'assets')).filter((name) => name.endsWith('.css'))
if (stylesheets.length !== 1) fail(`expected exactly one style sheet, found ${stylesheets.join(', ') || 'none'}`)

for (const file of ['favicon.png', 'robots.txt', 'downloads/latest.json']) {
  if (!existsSync(join(dist, file))) fail(`${file} is missing from the build`)
}
console.log(`finish-build: client/dist is complete (style sheet ${stylesheets[0]})`)
