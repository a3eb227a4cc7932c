// Starts the built backend on a free loopback port with a fresh data folder, and builds the
// fixtures the conformance tests share: schools, accounts of every role and their records.
import { spawn, type ChildProcess } from 'node:child_process'
import { mkdtempSync, rmSync, readFileSync, existsSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { randomUUID } from 'node:crypto'
import { DatabaseSync } from 'node:sqlite'
import { createClient, type SupabaseClient } from '@supabase/supabase-js'

const repoRoot = resolve(import.meta.dirname, '../../../..')
export const backendBinary = process.env.TALVO_BACKEND ?? join(repoRoot, 'build/backend/talvo-backend')

export interface Backend {
  url: string
  anonKey: string
  dataDir: string
  process: ChildProcess
  stop(): Promise<void>
  client(): SupabaseClient
  db(): DatabaseSync
  mail(): Array<{ to: string; type: string; link: string }>
}

export async function startBackend(extraArgs: string[] = []): Promise<Backend> {
  const dataDir = mkdtempSync(join(tmpdir(), 'talvo-backend-'))
  // Tests sign in many times from one address: the per-client limits are off unless a test names
  // one in `extraArgs` ("--rate-limit", "sign_in=3"). The request log is off too, unless a test
  // points it at a file ("--request-log", "requests.log").
  const child = spawn(
    backendBinary,
    ['--data', dataDir, '--listen', '127.0.0.1:0', '--rate-limits', 'off', '--request-log', 'off', ...extraArgs],
    {
      stdio: ['ignore', 'pipe', 'inherit'],
    },
  )
  const first = await new Promise<string>((resolveLine, reject) => {
    let buffer = ''
    child.stdout!.on('data', (chunk: Buffer) => {
      buffer += chunk.toString()
      const nl = buffer.indexOf('\n')
      if (nl >= 0) resolveLine(buffer.slice(0, nl))
    })
    child.on('exit', (code) => reject(new Error(`backend exited early with status ${code}`)))
  })
  const { url, anon_key: anonKey } = JSON.parse(first) as { url: string; anon_key: string }
  let database: DatabaseSync | undefined
  return {
    url,
    anonKey,
    dataDir,
    process: child,
    async stop() {
      database?.close()
      if (child.exitCode === null) {
        const exited = new Promise((r) => child.once('exit', r))
        child.kill('SIGTERM')
        await exited
      }
      rmSync(dataDir, { recursive: true, force: true })
    },
    client() {
      return createClient(url, anonKey, {
        auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
      })
    },
    db() {
      if (!database) {
        database = new DatabaseSync(join(dataDir, 'talvo.db'))
        database.exec('PRAGMA busy_timeout = 5000; PRAGMA foreign_keys = ON;')
      }
      return database
    },
    mail() {
      const path = join(dataDir, 'mail.jsonl')
      if (!existsSync(path)) return []
      return readFileSync(path, 'utf8')
        .split('\n')
        .filter(Boolean)
        .map((line) => JSON.parse(line))
    },
  }
}

export interface Account {
  id: string
  email: string
  password: string
  client: SupabaseClient
}

let accountCounter = 0

// Signs up an account (confirmation off) and returns a client signed in as it.
export async function createAccount(backend: Backend, label: string): Promise<Account> {
  const email = `${label}-${++accountCounter}-${randomUUID().slice(0, 8)}@example.org`
  const password = 'correct horse 1'
  const client = backend.client()
  const { data, error } = await client.auth.signUp({ email, password, options: { data: { full_name: label } } })
  if (error || !data.user) throw error ?? new Error('no user')
  return { id: data.user.id, email, password, client }
}

const now = () => new Date().toISOString().replace('Z', '000+00:00')

// What the backend's own operations (school registration, invite sign-ups) would write.
export function insertRow(backend: Backend, table: string, row: Record<string, unknown>): string {
  const record: Record<string, unknown> = { id: randomUUID(), created_at: now(), updated_at: now(), ...row }
  const columns = Object.keys(record)
  backend
    .db()
    .prepare(
      `INSERT INTO "${table}" (${columns.map((c) => `"${c}"`).join(', ')}) VALUES (${columns.map(() => '?').join(', ')})`,
    )
    .run(...(columns.map((c) => record[c]) as never[]))
  return record.id as string
}

export interface School {
  id: string
  admin: Account
  teacher: Account
  parent: Account
  student: Account
  teacherId: string // the teacher record linked to `teacher`
  otherTeacherId: string
  classId: string // taught by `teacher`
  otherClassId: string // not taught by `teacher`
  childId: string // the student record of `student`, child of `parent`
  otherChildId: string // a classmate with no link to these accounts
  termId: string
  subjectId: string
}

// One school with an account of every role and a small set of linked records.
export async function createSchool(backend: Backend, name: string): Promise<School> {
  const [admin, teacher, parent, student] = await Promise.all(
    ['admin', 'teacher', 'parent', 'student'].map((r) => createAccount(backend, `${name}-${r}`)),
  )
  const id = insertRow(backend, 'schools', { name })
  for (const [account, role] of [
    [admin, 'admin'],
    [teacher, 'teacher'],
    [parent, 'parent'],
    [student, 'student'],
  ] as const)
    insertRow(backend, 'profiles', {
      id: account.id,
      full_name: `${name} ${role}`,
      email: account.email,
      role,
      school_id: id,
    })
  const teacherId = insertRow(backend, 'teachers', {
    school_id: id,
    full_name: `${name} Teacher`,
    profile_id: teacher.id,
  })
  const otherTeacherId = insertRow(backend, 'teachers', { school_id: id, full_name: `${name} Other Teacher` })
  const classId = insertRow(backend, 'classes', { school_id: id, name: `${name} Form 1`, teacher_id: teacherId })
  const otherClassId = insertRow(backend, 'classes', {
    school_id: id,
    name: `${name} Form 2`,
    teacher_id: otherTeacherId,
  })
  const childId = insertRow(backend, 'students', {
    school_id: id,
    first_name: 'Ada',
    last_name: name,
    status: 'active',
    email: `ada@${name}.example`,
    guardian_phone: '+100',
    profile_id: student.id,
    verification_code: randomUUID(),
  })
  const otherChildId = insertRow(backend, 'students', {
    school_id: id,
    first_name: 'Ben',
    last_name: name,
    status: 'active',
    email: `ben@${name}.example`,
    guardian_phone: '+200',
    grade_level: 'Grade 1',
    verification_code: randomUUID(),
  })
  insertRow(backend, 'guardian_links', {
    school_id: id,
    parent_profile_id: parent.id,
    student_id: childId,
    relationship: 'mother',
  })
  insertRow(backend, 'enrollments', { school_id: id, student_id: childId, class_id: classId })
  insertRow(backend, 'enrollments', { school_id: id, student_id: otherChildId, class_id: classId })
  const yearId = insertRow(backend, 'academic_years', { school_id: id, name: '2026', is_current: 1 })
  const termId = insertRow(backend, 'terms', { school_id: id, academic_year_id: yearId, name: 'Term 1', is_current: 1 })
  const subjectId = insertRow(backend, 'subjects', { school_id: id, name: 'Maths', coefficient: 2 })
  await Promise.all(
    [admin, teacher, parent, student].map(async (a) => {
      const { error } = await a.client.auth.signInWithPassword({ email: a.email, password: a.password })
      if (error) throw error
    }),
  )
  return {
    id,
    admin,
    teacher,
    parent,
    student,
    teacherId,
    otherTeacherId,
    classId,
    otherClassId,
    childId,
    otherChildId,
    termId,
    subjectId,
  }
}
