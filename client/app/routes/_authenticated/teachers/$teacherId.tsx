import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../../core/routing/route-meta'
import { TeacherProfilePage } from '../../../../features/people/teachers/teacher-profile-page'

export const Route = createFileRoute('/_authenticated/teachers/$teacherId')({
  head: routeHead('/teachers/$teacherId'),
  component: TeacherProfilePage,
})
