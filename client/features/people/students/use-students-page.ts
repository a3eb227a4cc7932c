// The students page's data: the list and its insights, the filters, and what is derived from them.
import { useMemo, useState } from 'react'
import { useDefinedQuery } from '../../../data/hooks/table-hooks'
import { readStatus } from '../../../ui/query-state'
import { useDirectoryList } from '../directory/use-directory-list'
import { studentListEntries } from '../queries'
import { filterStudents, gradeOptions, studentFigures } from './student-filters'
import type { Student } from './student-model'
import { useStudentInsights } from './use-student-insights'

// One empty list while loading, so the memoised views below are not recomputed on every render.
const NO_STUDENTS: Student[] = []

export function useStudentsPage() {
  const studentsRead = useDefinedQuery(studentListEntries)
  const students: Student[] = studentsRead.data ?? NO_STUDENTS
  const { insights, read: insightsRead } = useStudentInsights()
  const listRead = readStatus(studentsRead)
  const list = useDirectoryList()
  const [grade, setGrade] = useState('all')
  const [status, setStatus] = useState('all')

  const filtered = useMemo(
    () => filterStudents(students, { search: list.query, grade, status }),
    [students, list.query, grade, status],
  )
  const grades = useMemo(() => gradeOptions(students), [students])
  const figures = useMemo(() => studentFigures(students, insights), [students, insights])

  return {
    students,
    insights,
    insightsRead,
    listRead,
    list,
    grade,
    setGrade,
    status,
    setStatus,
    filtered,
    grades,
    figures,
  }
}

export type StudentsPageData = ReturnType<typeof useStudentsPage>
