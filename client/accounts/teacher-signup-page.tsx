import { TeacherSignupRoute } from '../core/routing/route-apis'
import { InviteSignupPage } from './invite-signup/invite-signup-page'
import { TEACHER_SIGNUP } from './invite-signup/variants'

export function TeacherSignupPage() {
  const { invite } = TeacherSignupRoute.useSearch()
  return <InviteSignupPage variant={TEACHER_SIGNUP} invite={invite} />
}

export const component = TeacherSignupPage
