import { describe, expect, it } from 'vitest'
import type { Student } from '../students/student-model'
import { groupDuplicates, mergeGroup, studentNameKey } from './duplicate-groups'
import { mergeStudentPair } from './duplicate-hooks'

const s = (id: string, first_name: string, last_name: string): Student => ({ id, first_name, last_name })

describe('studentNameKey and grouping', () => {
  it.each([
    ['Sample', ' Student', 'sample student'],
    [' sample ', 'student ', 'sample student'],
    ['SAMPLE\t', 'Student', 'sample student'],
    ['Sample  Two', 'Student', 'sample two student'],
    ['Sample', 'Students', 'sample students'],
    ['Sämple', 'Student', 'sämple student'],
  ])('%j %j gives %j', (first, last, key) => {
    expect(studentNameKey(s('x', first, last))).toBe(key)
  })

  it('groups shared keys only, in order of first appearance, members in list order', () => {
    const list = [
      s('1', 'Ada', 'Obi'),
      s('2', 'Kofi', 'Mensah'),
      s('3', 'ada ', ' OBI'),
      s('4', 'Obi', 'Ada'),
      s('5', 'Kofi', 'Mensah'),
      s('6', 'Ada', 'Obi'),
      s('7', 'Adá', 'Obi'),
    ]
    expect(groupDuplicates(list).map((g) => [g.key, g.students.map((x) => x.id)])).toEqual([
      ['ada obi', ['1', '3', '6']],
      ['kofi mensah', ['2', '5']],
    ])
  })
})

describe('mergeGroup', () => {
  const group = { key: 'ada obi', students: [s('1', 'Ada', 'Obi'), s('2', 'Ada', 'Obi'), s('3', 'Ada', 'Obi')] }

  it('merges the others one call at a time into the chosen keeper', async () => {
    const calls: string[] = []
    let running = 0
    const outcome = await mergeGroup(group, '2', async ({ keeperId, loserId }) => {
      running += 1
      expect(running).toBe(1)
      await Promise.resolve()
      calls.push(`${loserId}->${keeperId}`)
      running -= 1
    })
    expect(calls).toEqual(['1->2', '3->2'])
    expect(outcome).toEqual({ merged: 2, error: null })
  })

  it('stops at the first failure, keeping the merges before it', async () => {
    const calls: string[] = []
    const failure = new Error('Both students must be records of your school')
    const outcome = await mergeGroup(group, '1', async ({ loserId }) => {
      calls.push(loserId)
      if (loserId === '2') throw failure
    })
    expect(calls).toEqual(['2'])
    expect(outcome).toEqual({ merged: 0, error: failure })
  })
})

describe('mergeStudentPair', () => {
  it('drops the merged duplicate from the mirror only after the backend merged it', async () => {
    const dropped: string[] = []
    const dropLocal = async (id: string) => void dropped.push(id)
    await mergeStudentPair({ keeperId: 'k', loserId: 'l' }, { callMerge: async () => ({ error: null }), dropLocal })
    expect(dropped).toEqual(['l'])
    const refused = mergeStudentPair(
      { keeperId: 'k', loserId: 'm' },
      {
        callMerge: async () => ({ error: { message: 'Only administrators of the school can merge students' } }),
        dropLocal,
      },
    )
    await expect(refused).rejects.toThrow('Only administrators of the school can merge students')
    expect(dropped).toEqual(['l'])
  })
})
