// Checks the C++ includes of the backend and the host: every `#include "…"` names its file from
// the tree's root (`db/sqlite.h`, never `sqlite.h` found beside the includer or through a
// folder's own include path) and names no other file beside the includer; and no two backend
// folders include each other, directly or round a circle. Headers generated at build time are
// named by their template (`x.hpp.in`).
//
//   node scripts/check-includes.ts
// Prints each fault; exits 1 if there is any.
import { existsSync, readdirSync, readFileSync } from 'node:fs'
import { dirname, join, relative } from 'node:path'

const repo = join(dirname(new URL(import.meta.url).pathname), '..')
const sourceFile = /\.(cpp|h|hpp)$/
const include = /^\s*#\s*include\s+"([^"]+)"/gm

function sources(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true, recursive: true })
    .filter((entry) => entry.isFile() && sourceFile.test(entry.name))
    .map((entry) => join(entry.parentPath, entry.name))
}

// The top folder of a path inside a tree; files at the root count as the folder ".".
const folderOf = (path: string) => (path.includes('/') ? path.slice(0, path.indexOf('/')) : '.')

function check(tree: string, faults: string[]): Map<string, Map<string, string>> {
  const root = join(repo, tree)
  const edges = new Map<string, Map<string, string>>() // folder -> folder it includes -> an example
  for (const file of sources(root)) {
    const path = relative(root, file)
    for (const [, named] of readFileSync(file, 'utf8').matchAll(include)) {
      if (!named) continue
      if (!existsSync(join(root, named)) && !existsSync(join(root, `${named}.in`))) {
        faults.push(`${tree}/${path}: "${named}" does not name its file from ${tree}/`)
        continue
      }
      // The compiler looks beside the includer first: a file of that name there would win.
      const beside = join(dirname(file), named)
      if (dirname(file) !== root && existsSync(beside)) {
        faults.push(`${tree}/${path}: "${named}" also names ${relative(repo, beside)}, which is found first`)
        continue
      }
      const [from, to] = [folderOf(path), folderOf(named)]
      if (from === to) continue
      if (!edges.has(from)) edges.set(from, new Map())
      edges.get(from)?.set(to, `${tree}/${path} includes "${named}"`)
    }
  }
  return edges
}

// Each circle of folders once, as the path that closes it.
function circles(edges: Map<string, Map<string, string>>): string[][] {
  const found = new Map<string, string[]>()
  const walk = (path: string[]) => {
    const last = path[path.length - 1] ?? ''
    for (const next of edges.get(last)?.keys() ?? []) {
      if (next === path[0]) {
        const key = [...path].sort().join(' ')
        if (!found.has(key)) found.set(key, [...path, next])
      } else if (!path.includes(next) && next > (path[0] ?? '')) walk([...path, next])
    }
  }
  for (const start of edges.keys()) walk([start])
  return [...found.values()]
}

const faults: string[] = []
const backend = check('backend', faults)
check('host', faults)
for (const circle of circles(backend)) {
  const steps = circle.slice(1).map((to, i) => backend.get(circle[i] ?? '')?.get(to) ?? '')
  faults.push(`backend folders include each other: ${circle.join(' -> ')}\n  ${steps.join('\n  ')}`)
}
for (const fault of faults) console.error(fault)
process.exit(faults.length ? 1 : 0)
