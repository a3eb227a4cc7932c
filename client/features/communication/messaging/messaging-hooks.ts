// The messaging hooks. Messages always go to the backend; in the desktop shell the parent's and
// the teacher's contact lists are assembled from the mirror.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query'
import type { QueryKey } from '@tanstack/react-query'
import type { Insert, Row } from '../../../data/schema/database'
import { backendClient } from '../../../core/backend/backend-client'
import { isDesktop } from '../../../data/store/desktop'
import { embedLocal } from '../../../data/store/embed-local'
import type { EmbedSpec } from '../../../data/store/embed-local'
import { localQuery } from '../../../data/store/local-store'
import { noSchoolError, useProfile, useRole } from '../../../data/hooks/profile'
import type { Role } from '../../../data/hooks/profile'
import {
  SCHOOL_OFFICE_ID,
  adminContacts,
  countBySender,
  officeParentIds,
  parentContacts,
  teacherContacts,
} from './contacts'
import type { Contact, GuardianLink, ParentLink, TeacherClass } from './contacts'

export type MessageThreadType = 'admin_parent' | 'talvo_support'

export interface Message {
  id: string
  school_id: string
  sender_id: string
  recipient_id: string | null
  body: string
  thread_type: MessageThreadType | null
  read_at: string | null
  created_at: string
}

export const THREAD_POLL_MS = 15_000
export const SUPPORT_POLL_MS = 20_000

type Reply = PromiseLike<{ data: unknown; error: { message: string } | null }>

/** The rows of a read whose select string names the shape `T` (the client does not check it). */
async function rows<T>(request: Reply): Promise<T[]> {
  const { data, error } = await request
  if (error) throw new Error(error.message)
  return (data ?? []) as T[]
}

async function done(request: PromiseLike<{ error: { message: string } | null }>): Promise<void> {
  const { error } = await request
  if (error) throw new Error(error.message)
}

const PARENT_SELECT = 'students(enrollments(classes(name, teacher_id, teachers(profile_id, full_name, subject))))'
const PARENT_EMBEDS: EmbedSpec[] = [
  {
    key: 'students',
    table: 'students',
    cardinality: 'one',
    localKey: 'student_id',
    embeds: [
      {
        key: 'enrollments',
        table: 'enrollments',
        cardinality: 'many',
        foreignKey: 'student_id',
        embeds: [
          {
            key: 'classes',
            table: 'classes',
            cardinality: 'one',
            localKey: 'class_id',
            embeds: [{ key: 'teachers', table: 'teachers', cardinality: 'one', localKey: 'teacher_id' }],
          },
        ],
      },
    ],
  },
]

const TEACHER_CLASS_SELECT = 'name, enrollments(students(id, first_name, last_name))'
const LINK_SELECT = 'student_id, parent_profile_id, profiles(full_name)'

type ClassRoster = Pick<Row<'classes'>, 'name'> & {
  enrollments: { students: Pick<Row<'students'>, 'id' | 'first_name' | 'last_name'> | null }[]
}
type StudentGuardianLink = GuardianLink & Pick<Row<'guardian_links'>, 'student_id'>
const TEACHER_EMBEDS: EmbedSpec[] = [
  {
    key: 'enrollments',
    table: 'enrollments',
    cardinality: 'many',
    foreignKey: 'class_id',
    embeds: [
      {
        key: 'students',
        table: 'students',
        cardinality: 'one',
        localKey: 'student_id',
        embeds: [
          {
            key: 'guardian_links',
            table: 'guardian_links',
            cardinality: 'many',
            foreignKey: 'student_id',
            embeds: [{ key: 'profiles', table: 'profiles', cardinality: 'one', localKey: 'parent_profile_id' }],
          },
        ],
      },
    ],
  },
]

async function loadParentContacts(me: string): Promise<Contact[]> {
  if (isDesktop()) {
    const links = await localQuery('guardian_links', { eq: { parent_profile_id: me } })
    // The mirror's embedding fills the same members the backend's select names.
    return parentContacts((await embedLocal(links, PARENT_EMBEDS)) as unknown as ParentLink[])
  }
  return parentContacts(
    await rows<ParentLink>(backendClient.from('guardian_links').select(PARENT_SELECT).eq('parent_profile_id', me)),
  )
}

async function loadTeacherContacts(me: string): Promise<Contact[]> {
  if (isDesktop()) {
    const [teacher] = await localQuery<Row<'teachers'>>('teachers', { eq: { profile_id: me } })
    if (!teacher) return []
    const classes = await localQuery<Row<'classes'>>('classes', { eq: { teacher_id: teacher.id } })
    return teacherContacts((await embedLocal(classes, TEACHER_EMBEDS)) as unknown as TeacherClass[])
  }
  const teachers = await rows<Pick<Row<'teachers'>, 'id'>>(
    backendClient.from('teachers').select('id').eq('profile_id', me).limit(1),
  )
  const teacher = teachers[0]
  if (!teacher) return []
  // Two reads instead of one five-level embed, which the backend's SQL engine cannot parse.
  const classes = await rows<ClassRoster>(
    backendClient.from('classes').select(TEACHER_CLASS_SELECT).eq('teacher_id', teacher.id),
  )
  const studentIds = classes.flatMap((klass) => klass.enrollments.map((e) => e.students?.id ?? ''))
  const links = studentIds.length
    ? await rows<StudentGuardianLink>(
        backendClient.from('guardian_links').select(LINK_SELECT).in('student_id', studentIds),
      )
    : []
  return teacherContacts(withGuardianLinks(classes, links))
}

/** Puts each student's guardian links under the student, in the shape of the one-read select. */
export function withGuardianLinks(
  classes: readonly ClassRoster[],
  links: readonly StudentGuardianLink[],
): TeacherClass[] {
  return classes.map((klass) => ({
    ...klass,
    enrollments: klass.enrollments.map((enrollment) => {
      const student = enrollment.students
      if (!student) return { ...enrollment, students: null }
      return {
        ...enrollment,
        students: { ...student, guardian_links: links.filter((l) => l.student_id === student.id) },
      }
    }),
  }))
}

async function loadAdminContacts(schoolId: string): Promise<Contact[]> {
  const threads = await rows<Pick<Row<'messages'>, 'sender_id' | 'recipient_id'>>(
    backendClient
      .from('messages')
      .select('sender_id, recipient_id')
      .eq('school_id', schoolId)
      .eq('thread_type', 'admin_parent'),
  )
  const ids = officeParentIds(threads)
  if (ids.length === 0) return []
  return adminContacts(
    await rows<Pick<Row<'profiles'>, 'id' | 'full_name'>>(
      backendClient.from('profiles').select('id, full_name').in('id', ids),
    ),
  )
}

export function contactsQueryKey(
  role: Role | null,
  me: string | undefined,
  schoolId: string | null | undefined,
): QueryKey {
  return role === 'admin' ? ['messaging-contacts', 'admin', schoolId ?? null] : ['messaging-contacts', role, me ?? null]
}

export function useMessagingContacts(): {
  data: Contact[]
  isLoading: boolean
  error: Error | null
  refetch: () => void
} {
  const { data: profile } = useProfile()
  const { role, isLoading: roleLoading } = useRole()
  const me = profile?.id
  const schoolId = profile?.school_id
  const supported = role === 'parent' || role === 'teacher' || role === 'admin'
  const enabled = supported && (role === 'admin' ? Boolean(schoolId) : Boolean(me))
  const query = useQuery({
    queryKey: contactsQueryKey(role, me, schoolId),
    enabled,
    queryFn: () => {
      if (role === 'parent') return loadParentContacts(me ?? '')
      if (role === 'teacher') return loadTeacherContacts(me ?? '')
      return loadAdminContacts(schoolId ?? '')
    },
  })
  const refetch = () => void query.refetch()
  if (!roleLoading && !supported) return { data: [], isLoading: false, error: null, refetch }
  return {
    data: query.data ?? [],
    isLoading: roleLoading || (enabled && query.isLoading),
    error: enabled ? query.error : null,
    refetch,
  }
}

const THREAD_ORDER = { ascending: true } as const

export function directThreadFilter(me: string, other: string): string {
  return `and(sender_id.eq.${me},recipient_id.eq.${other}),and(sender_id.eq.${other},recipient_id.eq.${me})`
}

export function useMessagesThread(otherId: string) {
  const { data: profile } = useProfile()
  const me = profile?.id
  return useQuery({
    queryKey: ['messages-thread', me ?? null, otherId],
    enabled: Boolean(me) && Boolean(otherId),
    refetchInterval: THREAD_POLL_MS,
    queryFn: () =>
      rows<Message>(
        backendClient
          .from('messages')
          .select('*')
          .or(directThreadFilter(me ?? '', otherId))
          .order('created_at', THREAD_ORDER),
      ),
  })
}

export function useAdminParentThread(parentId: string) {
  return useQuery({
    queryKey: ['admin-parent-thread', parentId],
    enabled: Boolean(parentId),
    refetchInterval: THREAD_POLL_MS,
    queryFn: () =>
      rows<Message>(
        backendClient
          .from('messages')
          .select('*')
          .eq('thread_type', 'admin_parent')
          .or(`sender_id.eq.${parentId},recipient_id.eq.${parentId}`)
          .order('created_at', THREAD_ORDER),
      ),
  })
}

/**
 * Unread messages per contact. Messages addressed to me count under their sender. A parent's
 * office messages carry no recipient: for administrators they are the office's shared inbox,
 * unread under that parent until any administrator opens the thread. For a parent, the office's
 * replies to them count under the office contact.
 */
export function useUnreadByContact(contacts: readonly Contact[]) {
  const { data: profile } = useProfile()
  const { role } = useRole()
  const me = profile?.id
  const ids = contacts.map((contact) => contact.profileId)
  const people = ids.filter((id) => id !== SCHOOL_OFFICE_ID)
  const withOffice = ids.includes(SCHOOL_OFFICE_ID)
  const query = useQuery({
    queryKey: ['messages-unread-by-contact', me ?? null, ids],
    enabled: Boolean(me) && ids.length > 0,
    refetchInterval: THREAD_POLL_MS,
    queryFn: async () => {
      const counts: Record<string, number> = {}
      if (people.length > 0) {
        const addressed = await rows<Pick<Row<'messages'>, 'sender_id'>>(
          backendClient
            .from('messages')
            .select('sender_id')
            .eq('recipient_id', me ?? '')
            .is('read_at', null)
            .in('sender_id', people),
        )
        Object.assign(counts, countBySender(addressed, people))
        if (role === 'admin') {
          const office = await rows<Pick<Row<'messages'>, 'sender_id'>>(
            backendClient
              .from('messages')
              .select('sender_id')
              .eq('thread_type', 'admin_parent')
              .is('recipient_id', null)
              .is('read_at', null)
              .in('sender_id', people),
          )
          for (const [sender, count] of Object.entries(countBySender(office, people)))
            counts[sender] = (counts[sender] ?? 0) + count
        }
      }
      if (withOffice) {
        const { count, error } = await backendClient
          .from('messages')
          .select('id', { count: 'exact', head: true })
          .eq('recipient_id', me ?? '')
          .eq('thread_type', 'admin_parent')
          .is('read_at', null)
        if (error) throw new Error(error.message)
        if ((count ?? 0) > 0) counts[SCHOOL_OFFICE_ID] = count ?? 0
      }
      return counts
    },
  })
  return { ...query, data: query.data ?? {} }
}

function useInvalidate() {
  const queryClient = useQueryClient()
  return (keys: QueryKey[]) =>
    Promise.all(keys.map((queryKey) => queryClient.invalidateQueries({ queryKey }))).then(() => undefined)
}

type Sender = { id: string; school_id: string | null } | null | undefined

/** One message from the signed-in profile of its school; `thread_type` only when given. */
function insertMessage(sender: Sender, recipientId: string | null, body: string, threadType?: MessageThreadType) {
  if (!sender?.school_id) throw noSchoolError()
  const row: Insert<'messages'> = { school_id: sender.school_id, sender_id: sender.id, recipient_id: recipientId, body }
  if (threadType) row.thread_type = threadType
  return done(backendClient.from('messages').insert(row))
}

export interface SendInput {
  recipientId: string
  body: string
  threadType?: MessageThreadType
}

export function useSendMessage() {
  const { data: profile } = useProfile()
  const invalidate = useInvalidate()
  return useMutation({
    mutationFn: ({ recipientId, body, threadType }: SendInput) => insertMessage(profile, recipientId, body, threadType),
    onSuccess: (_data, { recipientId }) =>
      invalidate([
        ['messages-thread', profile?.id ?? null, recipientId],
        ['admin-parent-thread', recipientId],
        ['messages-unread-by-contact'],
        ['messaging-contacts', 'admin'],
      ]),
  })
}

export function useSendToSchool() {
  const { data: profile } = useProfile()
  const invalidate = useInvalidate()
  return useMutation({
    mutationFn: (body: string) => insertMessage(profile, null, body, 'admin_parent'),
    onSuccess: () =>
      invalidate([
        ['admin-parent-thread', profile?.id ?? null],
        ['messaging-contacts', 'admin'],
      ]),
  })
}

export function useMarkRead() {
  const { data: profile } = useProfile()
  const { role } = useRole()
  const invalidate = useInvalidate()
  return useMutation({
    mutationFn: async (contactId: string) => {
      const me = profile?.id
      if (!me || !contactId) return
      const now = new Date().toISOString()
      const unread = () => backendClient.from('messages').update({ read_at: now }).is('read_at', null)
      if (contactId === SCHOOL_OFFICE_ID) {
        await done(unread().eq('recipient_id', me).eq('thread_type', 'admin_parent'))
        return
      }
      await done(unread().eq('recipient_id', me).eq('sender_id', contactId))
      if (role === 'admin') {
        await done(unread().is('recipient_id', null).eq('thread_type', 'admin_parent').eq('sender_id', contactId))
      }
    },
    onSuccess: () => invalidate([['messages-unread-by-contact']]),
  })
}

export function useSupportThread(schoolId: string | null | undefined) {
  return useQuery({
    queryKey: ['support-thread', schoolId ?? null],
    enabled: Boolean(schoolId),
    refetchInterval: SUPPORT_POLL_MS,
    queryFn: () =>
      rows<Message>(
        backendClient
          .from('messages')
          .select('*')
          .eq('school_id', schoolId ?? '')
          .is('recipient_id', null)
          .eq('thread_type', 'talvo_support')
          .order('created_at', THREAD_ORDER),
      ),
  })
}

export function useSendSupportMessage() {
  const { data: profile } = useProfile()
  const invalidate = useInvalidate()
  return useMutation({
    mutationFn: (body: string) => insertMessage(profile, null, body, 'talvo_support'),
    onSuccess: () => invalidate([['support-thread', profile?.school_id ?? null]]),
  })
}
