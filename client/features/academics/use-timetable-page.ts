import { useMemo, useState } from 'react'
import { useClasses, useTeachers } from '../../data/hooks/core-queries'
import { useRole } from '../../data/hooks/profile'
import { useTableQuery } from '../../data/hooks/table-hooks'
import { classSlotsOf, currentTermOf } from './timetable-form'
import { useTimetableSlots } from './timetable-hooks'

/** The timetable page's reads, the chosen class (the first until one is picked) and its periods. */
export function useTimetablePage() {
  const { role, isLoading: roleLoading } = useRole()
  const { data: classes, isLoading: classesLoading } = useClasses()
  const { data: teachers } = useTeachers()
  const { data: subjects } = useTableQuery('subjects', { order: { column: 'name' } })
  const { data: terms } = useTableQuery('terms', { order: { column: 'start_date' } })
  const { data: slots } = useTimetableSlots()
  const [chosenClass, setChosenClass] = useState<string | null>(null)

  const classId = chosenClass ?? classes?.[0]?.id ?? null
  const classSlots = useMemo(() => classSlotsOf(slots, classId), [slots, classId])

  return {
    loading: roleLoading || classesLoading,
    isAdmin: role === 'admin',
    classes: classes ?? [],
    teachers,
    subjects: subjects ?? [],
    slots: slots ?? [],
    classId,
    chooseClass: setChosenClass,
    currentTerm: currentTermOf(terms),
    classSlots,
  }
}
