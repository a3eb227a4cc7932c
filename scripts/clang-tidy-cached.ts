// Runs clang-tidy on the given translation units of a compile database, in parallel, and remembers
// each unit it found clean: the key is the unit's preprocessed text (so every header it includes
// counts), its compile command, every .clang-tidy file and the clang-tidy version. A later run skips
// the units whose key it has seen, which keeps the lint step quick when little has changed.
//
//   node scripts/clang-tidy-cached.ts <clang-tidy> <build folder> <cache folder> <jobs> <unit>...
// Prints the findings; exits 1 if any unit has one.
import { execFile } from 'node:child_process'
import { createHash } from 'node:crypto'
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { promisify } from 'node:util'

const run = promisify(execFile)
const [tidy, buildDir, cacheDir, jobsText, ...units] = process.argv.slice(2)
if (!tidy || !buildDir || !cacheDir || !jobsText) {
  console.error('usage: clang-tidy-cached.ts <clang-tidy> <build folder> <cache folder> <jobs> <unit>...')
  process.exit(2)
}

type Entry = { directory: string; command: string; file: string }
const database = JSON.parse(readFileSync(join(buildDir, 'compile_commands.json'), 'utf8')) as Entry[]
const byFile = new Map(database.map((entry) => [entry.file, entry]))

const { stdout: version } = await run(tidy, ['--version'])
const { stdout: configs } = await run('git', ['ls-files', '-z', '--', '*.clang-tidy', '.clang-tidy'])
const shared = createHash('sha256').update(version)
for (const file of configs.split('\0').filter(Boolean)) shared.update(file).update(readFileSync(file))
const sharedKey = shared.digest('hex')
mkdirSync(cacheDir, { recursive: true })

async function unitKey(entry: Entry): Promise<string> {
  // The compile command, preprocessing only, writing the text to standard output.
  const command = entry.command.replace(/ -o \S+/, ' -o -').replace(/ -c /, ' -E ')
  const { stdout } = await run('sh', ['-c', command], { cwd: entry.directory, maxBuffer: 256 * 1024 * 1024 })
  return createHash('sha256').update(sharedKey).update(entry.command).update(stdout).digest('hex')
}

async function check(file: string): Promise<string> {
  const entry = byFile.get(file)
  if (!entry) return `${file}: not in the compile database\n`
  const key = await unitKey(entry)
  const marker = join(cacheDir, key)
  if (existsSync(marker)) return ''
  try {
    const { stdout } = await run(tidy, ['--quiet', '--use-color=false', '-p', buildDir, file], {
      maxBuffer: 64 * 1024 * 1024,
    })
    if (!/(warning|error): /.test(stdout)) {
      writeFileSync(marker, '')
      return ''
    }
    return stdout
  } catch (error) {
    const { stdout = '', stderr = '' } = error as { stdout?: string; stderr?: string }
    return stdout || stderr || String(error)
  }
}

const pending = [...units]
const findings: string[] = []
await Promise.all(
  Array.from({ length: Math.max(1, Number(jobsText)) }, async () => {
    for (let file = pending.shift(); file !== undefined; file = pending.shift()) {
      const found = await check(file)
      if (found) findings.push(found)
    }
  }),
)
// A finding in a header is reported by every unit that includes it: print each line once.
const lines = [
  ...new Set(
    findings
      .join('\n')
      .split('\n')
      .filter((line) => /(warning|error): /.test(line)),
  ),
]
for (const line of lines.sort()) console.log(line)
// A unit that failed without a finding (a crash, a missing file) shows its whole output.
if (findings.length && !lines.length) console.log(findings.join('\n'))
process.exit(findings.length ? 1 : 0)
