import { StudentSignupRoute } from '../core/routing/route-apis'
import { InviteSignupPage } from './invite-signup/invite-signup-page'
import { STUDENT_SIGNUP } from './invite-signup/variants'

export function StudentSignupPage() {
  const { invite } = StudentSignupRoute.useSearch()
  return <InviteSignupPage variant={STUDENT_SIGNUP} invite={invite} />
}

export const component = StudentSignupPage
