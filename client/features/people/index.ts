// What other areas use from the people records: the invite cards and the family-link hooks.
export { ParentAccessCard, StudentAccessCard, TeacherAccessCard } from './invites/access-cards'
export { useMyChildren, useMyClasses, useMyTeacher } from './invites/family-links'
export type { ChildLink, MyClass, MyTeacher } from './invites/family-links'
export {
  useCreateStudentInvite,
  useCreateTeacherInvite,
  useStudentInvites,
  useTeacherInvites,
} from './invites/invite-hooks'
export { generateInviteCode, inviteLink, inviteStatus, INVITE_CODE_ALPHABET } from './invites/invite-code'
export { useStudentInsights } from './students/use-student-insights'
export { studentInitials } from './students/student-model'
export type { Student } from './students/student-model'
export type { StudentInsight } from './students/student-insights'
