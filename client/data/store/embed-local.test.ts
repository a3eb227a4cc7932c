import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it, onTestFinished } from 'vitest'
import { embedLocal } from './embed-local'
import { bindLocalAccount, localUpsert, setSqlOpener } from './local-store'
import { createSqlServiceDouble } from '../testing/sql-service-double'
import type { SqlDatabase } from './sql'

const folder = mkdtempSync(join(tmpdir(), 'talvo-embed-'))
const service = createSqlServiceDouble(folder)

beforeAll(async () => {
  setSqlOpener(service.open)
  bindLocalAccount('embed-account')
  await localUpsert('teachers', { id: 't1', full_name: 'Ada', email: 'ada@x' })
  await localUpsert('classes', { id: 'c1', name: 'Form 1', teacher_id: 't1' })
  await localUpsert('classes', { id: 'c2', name: 'Form 2', teacher_id: null })
  await localUpsert('enrollments', { id: 'e1', class_id: 'c1', student_id: 's1' })
  await localUpsert('enrollments', { id: 'e2', class_id: 'c1', student_id: 's2' })
  await localUpsert('enrollments', { id: 'e3', class_id: 'c2', student_id: 's1' })
})

afterAll(() => {
  service.close()
  rmSync(folder, { recursive: true, force: true })
})

describe('embedLocal', () => {
  it('attaches a projected one-embed, null for an empty or unknown key, and leaves inputs untouched', async () => {
    const rows = [
      { id: 'a1', class_id: 'c1' },
      { id: 'a2', class_id: '' },
      { id: 'a3', class_id: 'gone' },
    ]
    const embedded = await embedLocal(rows, [
      { key: 'classes', table: 'classes', cardinality: 'one', localKey: 'class_id', select: ['name'] },
    ])
    expect(embedded.map((row) => row.classes)).toEqual([{ name: 'Form 1' }, null, null])
    expect(rows[0]).not.toHaveProperty('classes')
  })

  it('attaches many-embeds by foreign key and applies nested embeds before projecting', async () => {
    const [klass] = await embedLocal(
      [{ id: 'c1', name: 'Form 1', teacher_id: 't1' }],
      [
        {
          key: 'enrollments',
          table: 'enrollments',
          cardinality: 'many',
          foreignKey: 'class_id',
          select: ['student_id'],
        },
        {
          key: 'teachers',
          table: 'teachers',
          cardinality: 'one',
          localKey: 'teacher_id',
          select: ['id', 'full_name'],
        },
      ],
    )
    expect((klass?.enrollments as { student_id: string }[]).map((e) => e.student_id).sort()).toEqual(['s1', 's2'])
    expect(klass?.teachers).toEqual({ id: 't1', full_name: 'Ada' })

    const [enrolment] = await embedLocal(
      [{ id: 'e1', class_id: 'c1' }],
      [
        {
          key: 'classes',
          table: 'classes',
          cardinality: 'one',
          localKey: 'class_id',
          embeds: [
            { key: 'teachers', table: 'teachers', cardinality: 'one', localKey: 'teacher_id', select: ['full_name'] },
          ],
        },
      ],
    )
    expect(enrolment?.classes).toEqual({ id: 'c1', name: 'Form 1', teacher_id: 't1', teachers: { full_name: 'Ada' } })

    const [projected] = await embedLocal(
      [{ id: 'e1', class_id: 'c1' }],
      [
        {
          key: 'classes',
          table: 'classes',
          cardinality: 'one',
          localKey: 'class_id',
          select: ['name'],
          embeds: [{ key: 'teachers', table: 'teachers', cardinality: 'one', localKey: 'teacher_id' }],
        },
      ],
    )
    expect(projected?.classes).toEqual({ name: 'Form 1' })

    // The related records are read with their named fields only, yet the key a nested embed follows comes along.
    const [nested] = await embedLocal(
      [{ id: 'e1', class_id: 'c1' }],
      [
        {
          key: 'classes',
          table: 'classes',
          cardinality: 'one',
          localKey: 'class_id',
          select: ['name', 'teachers'],
          embeds: [
            { key: 'teachers', table: 'teachers', cardinality: 'one', localKey: 'teacher_id', select: ['full_name'] },
          ],
        },
      ],
    )
    expect(nested?.classes).toEqual({ name: 'Form 1', teachers: { full_name: 'Ada' } })
  })

  it('gives each of several records its own related records, read once for the whole list', async () => {
    const embedded = await embedLocal(
      [
        { id: 'c1', teacher_id: 't1' },
        { id: 'c2', teacher_id: 't1' },
        { id: 'c3', teacher_id: null },
      ],
      [
        { key: 'enrollments', table: 'enrollments', cardinality: 'many', foreignKey: 'class_id', select: ['id'] },
        { key: 'teachers', table: 'teachers', cardinality: 'one', localKey: 'teacher_id', select: ['full_name'] },
      ],
    )
    expect(embedded.map((row) => (row.enrollments as { id: string }[]).map((e) => e.id).sort())).toEqual([
      ['e1', 'e2'],
      ['e3'],
      [],
    ])
    expect(embedded.map((row) => row.teachers)).toEqual([{ full_name: 'Ada' }, { full_name: 'Ada' }, null])
  })
})

describe('embedLocal round trips', () => {
  it("sends every spec's read before any has answered", async () => {
    // Each answer waits until the test lets it go, so reads sent one after another would show as one
    // in flight at a time.
    let inFlight = 0
    let most = 0
    const release: Array<() => void> = []
    setSqlOpener(async (url) => {
      const db = await service.open(url)
      const select: SqlDatabase['select'] = async (query, values) => {
        inFlight += 1
        most = Math.max(most, inFlight)
        if (query.includes('json_each')) await new Promise<void>((done) => release.push(done))
        inFlight -= 1
        return db.select(query, values)
      }
      return { execute: db.execute.bind(db), select }
    })
    bindLocalAccount('embed-round-trips')
    onTestFinished(() => {
      setSqlOpener(service.open)
      bindLocalAccount('embed-account')
    })
    await localUpsert('teachers', { id: 't1', full_name: 'Ada' })
    await localUpsert('classes', { id: 'c1', name: 'Form 1' })
    const embedding = embedLocal(
      [{ id: 'p1', class_id: 'c1', teacher_id: 't1' }],
      [
        { key: 'classes', table: 'classes', cardinality: 'one', localKey: 'class_id', select: ['name'] },
        { key: 'teachers', table: 'teachers', cardinality: 'one', localKey: 'teacher_id', select: ['full_name'] },
      ],
    )
    let settled = false
    void embedding.finally(() => (settled = true))
    while (!settled) {
      await new Promise((done) => setTimeout(done, 5))
      for (const done of release.splice(0)) done()
    }
    expect(await embedding).toEqual([
      { id: 'p1', class_id: 'c1', teacher_id: 't1', classes: { name: 'Form 1' }, teachers: { full_name: 'Ada' } },
    ])
    expect(most).toBe(2)
  })
})
