import { describe, expect, it } from 'vitest'
import { createFirstPull } from './first-pull'

const settled = async (promise: Promise<void>) => {
  let done = false
  void promise.then(() => (done = true))
  await Promise.resolve()
  await Promise.resolve()
  return done
}

describe('first pull', () => {
  it('lets reads through when no first pull runs', async () => {
    const pull = createFirstPull()
    expect(await settled(pull.arrived('students'))).toBe(true)
    expect(pull.getProgress()).toBeNull()
  })

  it('holds a read of a kind until that kind has arrived, and counts the kinds', async () => {
    const pull = createFirstPull()
    pull.begin(26)
    const students = pull.arrived('students')
    const schools = pull.arrived('schools')
    pull.arrive('schools')
    pull.arrive('schools')
    expect(await settled(schools)).toBe(true)
    expect(await settled(students)).toBe(false)
    expect(pull.getProgress()).toEqual({ done: 1, total: 26 })
    expect(await settled(pull.arrived('schools'))).toBe(true)
    pull.arrive('students')
    expect(await settled(students)).toBe(true)
  })

  it('releases every waiting read when the pull ends without completing', async () => {
    const pull = createFirstPull()
    pull.begin(26)
    const marks = pull.arrived('marks')
    pull.end()
    expect(await settled(marks)).toBe(true)
    expect(pull.getProgress()).toBeNull()
  })
})
