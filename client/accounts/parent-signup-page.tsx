import { ParentSignupRoute } from '../core/routing/route-apis'
import { InviteSignupPage } from './invite-signup/invite-signup-page'
import { PARENT_SIGNUP } from './invite-signup/variants'

export function ParentSignupPage() {
  const { invite } = ParentSignupRoute.useSearch()
  return <InviteSignupPage variant={PARENT_SIGNUP} invite={invite} />
}

export const component = ParentSignupPage
