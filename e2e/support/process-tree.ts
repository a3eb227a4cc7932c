// The processes of a program's whole tree, their memory and processor time, read from /proc.
import { readFile, readdir } from 'node:fs/promises'

// The program a process runs; the kernel keeps the first 15 characters of its name.
const programOf = async (pid: number) => (await readFile(`/proc/${pid}/comm`, 'utf8').catch(() => '')).trim()

export async function processTree(root: number): Promise<number[]> {
  const parents = new Map<number, number[]>()
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue
    const stat = await readFile(`/proc/${name}/stat`, 'utf8').catch(() => '')
    const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1])
    parents.set(ppid, [...(parents.get(ppid) ?? []), Number(name)])
  }
  const tree = [root]
  for (let i = 0; i < tree.length; i += 1) tree.push(...(parents.get(tree[i] as number) ?? []))
  return tree
}

/** The proportional set size of the tree, in MiB. */
export async function pssMiB(root: number): Promise<number> {
  let kib = 0
  for (const pid of await processTree(root)) {
    const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8').catch(() => '')
    kib += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0)
  }
  return kib / 1024
}

/** Processor seconds (user and system) the tree's live processes have used so far. */
export async function cpuSeconds(root: number): Promise<number> {
  let ticks = 0
  for (const pid of await processTree(root)) {
    const stat = await readFile(`/proc/${pid}/stat`, 'utf8').catch(() => '')
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
    ticks += Number(fields[11] ?? 0) + Number(fields[12] ?? 0)
  }
  return ticks / 100
}

/** Processor seconds each program in the tree has used so far, by its process name. */
export async function cpuByProgram(root: number): Promise<Map<string, number>> {
  const byName = new Map<string, number>()
  for (const pid of await processTree(root)) {
    const name = await programOf(pid)
    const stat = await readFile(`/proc/${pid}/stat`, 'utf8').catch(() => '')
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
    const seconds = (Number(fields[11] ?? 0) + Number(fields[12] ?? 0)) / 100
    if (name) byName.set(name, (byName.get(name) ?? 0) + seconds)
  }
  return byName
}

/** The first process whose command line contains `text`. */
export async function findProcess(text: string): Promise<number> {
  for (const name of await readdir('/proc')) {
    if (!/^\d+$/.test(name)) continue
    const cmd = await readFile(`/proc/${name}/cmdline`, 'utf8').catch(() => '')
    if (cmd.includes(text)) return Number(name)
  }
  return 0
}

/** The PSS of each program in the tree, in MiB, by its process name (the host, its web processes…). */
export async function pssByProgram(root: number): Promise<Map<string, number>> {
  const byName = new Map<string, number>()
  for (const pid of await processTree(root)) {
    const name = await programOf(pid)
    const rollup = await readFile(`/proc/${pid}/smaps_rollup`, 'utf8').catch(() => '')
    const kib = Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0)
    if (name && kib > 0) byName.set(name, (byName.get(name) ?? 0) + kib / 1024)
  }
  return byName
}

/** The processes of the tree that run `program`, in the order found. */
export async function processesNamed(root: number, program: string): Promise<number[]> {
  const found: number[] = []
  for (const pid of await processTree(root)) if ((await programOf(pid)) === program.slice(0, 15)) found.push(pid)
  return found
}
