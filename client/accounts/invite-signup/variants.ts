import {
  previewParentInvite,
  previewStudentInvite,
  previewTeacherInvite,
  signupParent,
  signupStudent,
  signupTeacher,
} from '../../core/server/operations'
import type { InviteSignupVariant } from './invite-signup-page'

export const TEACHER_SIGNUP: InviteSignupVariant = {
  heading: 'Teacher sign-up',
  introduction: 'Enter the invite code your school gave you to reach your classes, attendance and marks.',
  previewLead: 'Signing in as ',
  button: 'Create teacher account',
  welcome: 'Welcome — your teacher account is ready',
  withFullName: false,
  preview: async (code) => (await previewTeacherInvite({ data: { code } })).teacherName,
  signup: ({ code, email, password }) => signupTeacher({ data: { code, email, password } }),
}

export const STUDENT_SIGNUP: InviteSignupVariant = {
  heading: 'Student sign-up',
  introduction: 'Enter the invite code your school gave you to follow your attendance and results.',
  previewLead: 'Signing in as ',
  button: 'Create student account',
  welcome: 'Welcome — your student account is ready',
  withFullName: false,
  preview: async (code) => (await previewStudentInvite({ data: { code } })).studentName,
  signup: ({ code, email, password }) => signupStudent({ data: { code, email, password } }),
}

export const PARENT_SIGNUP: InviteSignupVariant = {
  heading: 'Parent sign-up',
  introduction: "Enter the invite code your school sent you to follow your child's attendance and results.",
  previewLead: 'Linking to ',
  button: 'Create parent account',
  welcome: 'Welcome — your child is linked to your account',
  withFullName: true,
  preview: async (code) => (await previewParentInvite({ data: { code } })).studentName,
  signup: ({ code, email, password, fullName }) => signupParent({ data: { code, email, password, fullName } }),
}
