import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import type { ReactNode } from 'react'
import type { UseMutationResult } from '@tanstack/react-query'
import { Copy, Link2, Send } from 'lucide-react'
import { errorText } from '../../../core/error-text'
import { i18n } from '../../../i18n/i18n'
import { Badge } from '../../../ui/badge'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../../ui/card'
import { Input } from '../../../ui/input'
import { Label } from '../../../ui/label'
import { toast } from '../../../ui/toaster'
import { inviteLink, inviteStatus, relationshipValue } from './invite-code'
import type { InviteEntry, SignupPath } from './invite-code'
import { useCreateStudentInvite, useCreateTeacherInvite, useStudentInvites, useTeacherInvites } from './invite-hooks'

// The invite cards' texts are fixed English in both languages; a failure is said in the interface language.

async function copyText(text: string) {
  try {
    await navigator.clipboard.writeText(text)
    toast.success('Copied to clipboard')
  } catch {
    toast.error(i18n.t('common.invites.copyError'))
  }
}

function InviteList({
  invites,
  path,
  describe,
}: {
  invites: InviteEntry[] | undefined
  path: SignupPath
  describe: (invite: InviteEntry) => string
}) {
  if (!invites?.length) return <p className="text-sm text-muted-foreground">No invites generated yet.</p>
  const now = new Date()
  return (
    <ul className="divide-y" data-testid="invite-list">
      {invites.map((invite) => {
        const status = inviteStatus(invite, now)
        return (
          <li key={invite.id} className="flex items-center gap-3 py-3">
            <div className="min-w-0 flex-1">
              <p className="font-mono text-sm font-semibold tracking-[0.2em]">{invite.invite_code}</p>
              <p className="text-xs text-muted-foreground">
                {describe(invite)} · expires {invite.expires_at.slice(0, 10)}
              </p>
            </div>
            <Badge variant={status === 'active' ? 'default' : 'secondary'}>{status}</Badge>
            <Button
              variant="ghost"
              size="icon"
              aria-label="Copy code"
              onClick={() => void copyText(invite.invite_code)}
            >
              <Copy className="size-4" />
            </Button>
            <Button
              variant="ghost"
              size="icon"
              aria-label="Copy link"
              onClick={() => void copyText(inviteLink(path, invite.invite_code))}
            >
              <Link2 className="size-4" />
            </Button>
          </li>
        )
      })}
    </ul>
  )
}

interface AccessCardShape<A> {
  title: string
  text: string
  button: string
  created: string
  path: SignupPath
  describe: (invite: InviteEntry) => string
  invites: InviteEntry[] | undefined
  create: UseMutationResult<string, Error, A>
  argument: () => A
  /** Replaces the button once the person has a login. */
  accountNote?: string
  field?: ReactNode
}

function AccessCard<A>({
  title,
  text,
  button,
  created,
  path,
  describe,
  invites,
  create,
  argument,
  accountNote,
  field,
}: AccessCardShape<A>) {
  const { t } = useTranslation()
  const generate = () =>
    create.mutate(argument(), {
      onSuccess: () => toast.success(created),
      onError: (error) => toast.error(errorText(error, t('common.invites.createError'))),
    })
  return (
    <Card>
      <CardHeader>
        <CardTitle>{title}</CardTitle>
        <CardDescription>{text}</CardDescription>
      </CardHeader>
      <CardContent className="space-y-4">
        {accountNote ? (
          <p className="text-sm font-medium text-primary">{accountNote}</p>
        ) : (
          <div className="flex flex-wrap items-end gap-3">
            {field}
            <Button onClick={generate} disabled={create.isPending}>
              <Send className="size-4" />
              {create.isPending ? 'Creating…' : button}
            </Button>
          </div>
        )}
        <InviteList invites={invites} path={path} describe={describe} />
      </CardContent>
    </Card>
  )
}

export function ParentAccessCard({ studentId }: { studentId: string }) {
  const [relationship, setRelationship] = useState('Parent')
  const { data: invites } = useStudentInvites(studentId, 'parent')
  const create = useCreateStudentInvite(studentId, 'parent')
  return (
    <AccessCard
      title="Parent access"
      text="Generate a single-use invite link so a parent can create their own account and follow only this child. Invites expire after 7 days."
      button="Generate parent invite"
      created="Parent invite created"
      path="/parent-signup"
      describe={(invite) => invite.relationship || 'Parent'}
      invites={invites}
      create={create}
      argument={() => relationshipValue(relationship)}
      field={
        <div className="min-w-40 flex-1 space-y-2">
          <Label htmlFor={`relationship-${studentId}`}>Relationship</Label>
          <Input
            id={`relationship-${studentId}`}
            placeholder="Mother"
            value={relationship}
            onChange={(event) => setRelationship(event.target.value)}
          />
        </div>
      }
    />
  )
}

export function StudentAccessCard({ studentId, hasAccount }: { studentId: string; hasAccount: boolean }) {
  const { data: invites } = useStudentInvites(studentId, 'student')
  const create = useCreateStudentInvite(studentId, 'student')
  return (
    <AccessCard
      title="Student access"
      text="Generate a single-use invite so this student can create their own login and follow their attendance and results. One account per student; invites expire after 7 days."
      button="Generate student invite"
      created="Student invite created"
      path="/student-signup"
      describe={() => 'Student login'}
      invites={invites}
      create={create}
      argument={() => null}
      accountNote={hasAccount ? 'This student already has a login account.' : undefined}
    />
  )
}

export function TeacherAccessCard({ teacherId, hasAccount }: { teacherId: string; hasAccount: boolean }) {
  const { data: invites } = useTeacherInvites(teacherId)
  const create = useCreateTeacherInvite(teacherId)
  return (
    <AccessCard
      title="Teacher access"
      text="Generate a single-use invite so this teacher can create their own login and manage attendance and marks for their classes. One account per teacher; invites expire after 7 days."
      button="Generate teacher invite"
      created="Teacher invite created"
      path="/teacher-signup"
      describe={() => 'Teacher login'}
      invites={invites}
      create={create}
      argument={() => undefined}
      accountNote={hasAccount ? 'This teacher already has a login account.' : undefined}
    />
  )
}
