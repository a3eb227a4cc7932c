// The ids under which the server operations are addressed ("/_serverFn/<id>"). The
// serving side computes the same ids: the SHA-256 of the operation's name, as 64
// lower-case hexadecimal characters.
import { createHash } from 'node:crypto'

export const SERVER_OPERATIONS = [
  'submitLead',
  'sendContactMessage',
  'recordPageView',
  'registerSchool',
  'previewTeacherInvite',
  'signupTeacher',
  'previewStudentInvite',
  'signupStudent',
  'previewParentInvite',
  'signupParent',
  'redeemParentInvite',
] as const

export function serverOperationId(name: string): string {
  return createHash('sha256').update(name, 'utf8').digest('hex')
}

/** The build's id generator: only the known operations may exist. */
export function generateServerFunctionId({ functionName }: { functionName: string }): string {
  const name = functionName.replace(/_createServerFn_handler$/, '')
  if (!(SERVER_OPERATIONS as ReadonlyArray<string>).includes(name)) {
    throw new Error(`Unknown server operation "${functionName}": add it to SERVER_OPERATIONS and to the backend`)
  }
  return serverOperationId(name)
}
