import { useRole } from '../data/hooks/profile'
import { PageSkeleton } from '../ui/skeletons'
import { AdminHome } from '../features/home/admin-home'
import { ParentHome } from '../features/home/parent-home'
import { StudentHome } from '../features/home/student-home'
import { TeacherHome } from '../features/home/teacher-home'

/** One home per role; the role guard keeps accounts without one of the four roles away. */
export function DashboardPage() {
  const { role, isLoading } = useRole()
  if (isLoading) return <PageSkeleton />
  if (role === 'parent') return <ParentHome />
  if (role === 'student') return <StudentHome />
  if (role === 'teacher') return <TeacherHome />
  return <AdminHome />
}

export const component = DashboardPage
