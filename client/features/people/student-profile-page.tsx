import { PlaceholderPage } from '../../core/placeholder-page'
import { AuthenticatedStudentsStudentIdRoute } from '../../core/routing/route-apis'
import { useStudent } from '../../data/core-queries'
import { ParentAccessCard, StudentAccessCard } from './invites/access-cards'

// Until the full profile lands, the page carries the two invite cards of its overview.
export function StudentProfilePage() {
  const { studentId } = AuthenticatedStudentsStudentIdRoute.useParams()
  const { data: student } = useStudent(studentId)
  return (
    <>
      <PlaceholderPage path="/students/$studentId" />
      <div className="mx-auto grid max-w-4xl gap-6 px-6 lg:grid-cols-2">
        <ParentAccessCard studentId={studentId} />
        <StudentAccessCard studentId={studentId} hasAccount={Boolean(student?.profile_id)} />
      </div>
    </>
  )
}

export const component = StudentProfilePage
