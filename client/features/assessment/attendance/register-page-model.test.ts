import { describe, expect, it } from 'vitest'
import { allPresent, filterRegister, rosterDayTally, type RegisterFilter } from './register-page-model'

const roster = [
  { id: 'a', first_name: 'Ama', last_name: 'Owusu' },
  { id: 'b', first_name: 'Kofi', last_name: 'Mensah' },
  { id: 'c', first_name: 'Esi', last_name: 'Owusu' },
  { id: 'd', first_name: 'Yaw', last_name: 'Boateng' },
]
// d is unmarked; 'gone' left the class but still has a stored mark for the day.
const statuses = { a: 'present', b: 'absent', c: 'late', gone: 'absent' }

describe('the register shown', () => {
  it.each<[string, string, RegisterFilter, string[]]>([
    ['everyone', '', 'all', ['a', 'b', 'c', 'd']],
    ['the unmarked', '', 'unmarked', ['d']],
    ['one status', '', 'absent', ['b']],
    ['a status nobody has', '', 'excused', []],
    ['a name search, any case, spaces trimmed', '  owusu ', 'all', ['a', 'c']],
    ['a search and a status together', 'owusu', 'late', ['c']],
    ['a search that matches nobody', 'zz', 'all', []],
  ])('%s', (_name, search, filter, ids) => {
    expect(filterRegister(roster, statuses, search, filter).map((s) => s.id)).toEqual(ids)
  })
})

describe("the day's tally", () => {
  it('counts the roster only, and an unmarked learner in no status', () => {
    expect(rosterDayTally(roster, statuses)).toEqual({ present: 1, absent: 1, late: 1, excused: 0, total: 3 })
    expect(rosterDayTally([], statuses).total).toBe(0)
  })

  it('marks the whole roster present, over the statuses it had', () => {
    const marked = { ...statuses, ...allPresent(roster) }
    expect(rosterDayTally(roster, marked)).toEqual({ present: 4, absent: 0, late: 0, excused: 0, total: 4 })
  })
})
