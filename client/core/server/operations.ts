import { createServerFn } from '@tanstack/react-start'
import { authMiddleware } from './middleware'

// The operations are served by the web deployment (here the local backend) under the
// ids that the build gives them; this build only carries their client side.
function servedElsewhere(): never {
  throw new Error('This operation is served by the backend of the web deployment.')
}

export interface LeadSubmission {
  kind: 'demo' | 'newsletter'
  email: string
  fullName?: string
  schoolName?: string | null
  phone?: string | null
  sourcePath: string | null
  locale: string
  company: string
}

/** The contact form's message; kept with the leads as kind "contact". */
export interface ContactMessage {
  name: string
  school: string | null
  email: string
  phone: string | null
  message: string
  sourcePath: string | null
  locale: string
}

export interface PageView {
  path: string
  referrer: string | null
  locale: string
}

export interface SchoolRegistration {
  schoolName: string
  fullName: string
  role: 'admin'
}

export interface InviteCode {
  code: string
}

export interface InviteSignup extends InviteCode {
  email: string
  password: string
}

export interface ParentSignup extends InviteSignup {
  fullName: string
}

const accept = <T>(data: T) => data

export const submitLead = createServerFn({ method: 'POST' })
  .validator(accept<LeadSubmission>)
  .handler(async (): Promise<{ ok: boolean }> => servedElsewhere())

export const sendContactMessage = createServerFn({ method: 'POST' })
  .validator(accept<ContactMessage>)
  .handler(async (): Promise<{ ok: boolean }> => servedElsewhere())

export const recordPageView = createServerFn({ method: 'POST' })
  .validator(accept<PageView>)
  .handler(async (): Promise<void> => servedElsewhere())

export const registerSchool = createServerFn({ method: 'POST' })
  .middleware([authMiddleware])
  .validator(accept<SchoolRegistration>)
  .handler(async (): Promise<void> => servedElsewhere())

export const previewTeacherInvite = createServerFn({ method: 'POST' })
  .validator(accept<InviteCode>)
  .handler(async (): Promise<{ teacherName: string }> => servedElsewhere())

export const signupTeacher = createServerFn({ method: 'POST' })
  .validator(accept<InviteSignup>)
  .handler(async (): Promise<void> => servedElsewhere())

export const previewStudentInvite = createServerFn({ method: 'POST' })
  .validator(accept<InviteCode>)
  .handler(async (): Promise<{ studentName: string }> => servedElsewhere())

export const signupStudent = createServerFn({ method: 'POST' })
  .validator(accept<InviteSignup>)
  .handler(async (): Promise<void> => servedElsewhere())

export const previewParentInvite = createServerFn({ method: 'POST' })
  .validator(accept<InviteCode>)
  .handler(async (): Promise<{ studentName: string }> => servedElsewhere())

export const signupParent = createServerFn({ method: 'POST' })
  .validator(accept<ParentSignup>)
  .handler(async (): Promise<void> => servedElsewhere())

export const redeemParentInvite = createServerFn({ method: 'POST' })
  .middleware([authMiddleware])
  .validator(accept<InviteCode>)
  .handler(async (): Promise<void> => servedElsewhere())
