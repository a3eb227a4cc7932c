// The teachers page's data: the list and its insights, the filters, and what is derived from them.
import { useMemo, useState } from 'react'
import { useTeachers } from '../../../data/hooks/core-queries'
import { useRole } from '../../../data/hooks/profile'
import { combineStatus, readStatus } from '../../../ui/query-state'
import { useDirectoryList } from '../directory/use-directory-list'
import { filterTeachers, subjectOptions, teacherFigures } from './teacher-model'
import type { Teacher, TeacherFilters } from './teacher-model'
import { useTeacherInsights } from './use-teacher-insights'

// One empty list while loading, so the memoised views below are not recomputed on every render.
const NO_TEACHERS: Teacher[] = []

export function useTeachersPage() {
  const { role } = useRole()
  const teachersRead = useTeachers()
  const teachers = teachersRead.data ?? NO_TEACHERS
  const { insights, read: insightsRead } = useTeacherInsights()
  const listRead = readStatus(teachersRead)
  const list = useDirectoryList()
  const [subject, setSubject] = useState('all')
  const [account, setAccount] = useState<TeacherFilters['account']>('all')

  const filtered = useMemo(
    () => filterTeachers(teachers, { search: list.query, subject, account }),
    [teachers, list.query, subject, account],
  )
  const subjects = useMemo(() => subjectOptions(teachers), [teachers])
  const figures = useMemo(() => teacherFigures(teachers, insights), [teachers, insights])

  return {
    canManage: role === 'admin',
    insights,
    listRead,
    figuresRead: combineStatus(listRead, insightsRead),
    list,
    subject,
    setSubject,
    account,
    setAccount,
    filtered,
    subjects,
    figures,
  }
}

export type TeachersPageData = ReturnType<typeof useTeachersPage>
