// The register screen's reads and what it derives from them: the chosen class and day, the
// roster with the day's statuses (drafts over the stored ones) and the class's figures.
import { useMemo, useState } from 'react'
import { useClasses, useRosterNames } from '../../../data/hooks/core-queries'
import { todayLocal } from '../../../data/values/local-date'
import { useProfile } from '../../../data/hooks/profile'
import { useTableQuery } from '../../../data/hooks/table-hooks'
import { readStatus } from '../../../ui/query-state'
import { changedKeys, mergeDrafts, useDrafts } from '../drafts'
import { recentDays, rosterStudents, sortByName, storedStatuses, tallyByStudent, tallyCounts } from './attendance-model'
import { useClassAttendanceCounts, useDayRegister } from './attendance-hooks'
import { filterRegister, rosterDayTally, type RegisterFilter } from './register-page-model'

export function useAttendancePage() {
  const { data: profile } = useProfile()
  const classRead = useClasses()
  const { data: classes = [] } = classRead
  const { data: terms } = useTableQuery('terms')
  const [chosenClass, setChosenClass] = useState('')
  const classId = chosenClass || (classes[0]?.id ?? '')
  const klass = classes.find((c) => c.id === classId)
  const [date, setDate] = useState(() => todayLocal())
  const [search, setSearch] = useState('')
  const [filter, setFilter] = useState<RegisterFilter>('all')

  const rosterRead = useRosterNames(classId)
  const { data: enrolments } = rosterRead
  const roster = useMemo(() => sortByName(rosterStudents(enrolments)), [enrolments])
  const dayRead = useDayRegister(classId, date)
  const { data: dayRecords } = dayRead
  const classCounts = useClassAttendanceCounts(classId)
  const stored = useMemo(() => storedStatuses(date ? dayRecords : []), [dayRecords, date])
  const { drafts, setDraft, setDrafts, clearDrafts } = useDrafts<string>(`${classId}|${date}`)
  const statuses = useMemo(() => mergeDrafts(stored, drafts), [stored, drafts])

  const classTally = useMemo(() => tallyCounts(classCounts.byStudent.data ?? []), [classCounts.byStudent.data])
  const studentTallies = useMemo(() => tallyByStudent(classCounts.byStudent.data ?? []), [classCounts.byStudent.data])
  const days = useMemo(() => recentDays(classCounts.byDay.data ?? []), [classCounts.byDay.data])
  const dayTally = rosterDayTally(roster, statuses)

  return {
    profile,
    terms,
    classes,
    classId,
    className: klass ? klass.name : null,
    setChosenClass,
    date,
    setDate,
    search,
    setSearch,
    filter,
    setFilter,
    roster,
    statuses,
    unsaved: changedKeys(stored, drafts).length > 0,
    setDraft,
    setDrafts,
    clearDrafts,
    classTally,
    studentTallies,
    days,
    dayTally,
    unmarked: roster.length - dayTally.total,
    visible: filterRegister(roster, statuses, search, filter),
    reads: {
      // The register shows the day's stored marks over the roster: until both have arrived, an
      // unmarked learner could be one whose mark was not read, and saving would overwrite it.
      register: readStatus(classRead, rosterRead, dayRead),
      tally: readStatus(classRead, classCounts.byStudent),
      history: readStatus(classCounts.byStudent),
      days: readStatus(classRead, classCounts.byDay),
    },
  }
}

export type AttendancePageData = ReturnType<typeof useAttendancePage>
