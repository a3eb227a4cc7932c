// The school's own record (one row per tenant): how it is read, updated, given a logo and an
// authorisation document, and how the stored logo becomes an address the page can show.
import type { QueryClient } from '@tanstack/react-query'
import { backendClient } from '../../core/backend/backend-client'
import { isDesktop } from '../../data/store/desktop'
import { localGet } from '../../data/store/local-store'
import { enqueueWrite } from '../../data/sync/outbox'
import type { Update } from '../../data/schema/database'

export const SCHOOL_COLUMNS = [
  'id',
  'name',
  'address',
  'phone',
  'logo_url',
  'founded_year',
  'school_type',
  'ownership',
  'registration_number',
  'city',
  'region',
  'country',
  'email',
  'website',
  'motto',
  'description',
  'proprietor_name',
  'proprietor_phone',
  'proprietor_email',
  'principal_name',
  'principal_phone',
  'principal_email',
  'language_of_instruction',
  'grading_scale',
  'academic_year_start_month',
  'academic_year_end_month',
  'student_count_estimate',
  'teacher_count_estimate',
  'brand_primary',
  'brand_accent',
  'authorization_doc_url',
  'onboarding_completed_at',
  'onboarding_step',
] as const

export type SchoolColumn = (typeof SCHOOL_COLUMNS)[number]

/** The school row as the client reads it; the mirror copy also carries `updated_at`. */
export type School = { id: string } & Partial<Record<Exclude<SchoolColumn, 'id'>, string | number | null>> & {
    updated_at?: string | null
  }

/** A partial row to write. */
export type SchoolValues = Update<'schools'>

export const LOGO_BUCKET = 'school-logos'
export const DOCUMENT_BUCKET = 'school-documents'
export const LOGO_LINK_SECONDS = 3600

export function schoolQueryKey(schoolId: string | null | undefined) {
  return ['school', schoolId] as const
}

export async function fetchSchool(schoolId: string): Promise<School | null> {
  if (isDesktop()) return (await localGet<School>('schools', schoolId)) ?? null
  const { data, error } = await backendClient
    .from('schools')
    .select(SCHOOL_COLUMNS.join(', '))
    .eq('id', schoolId)
    .maybeSingle()
  if (error) throw new Error(error.message)
  return (data as unknown as School | null) ?? null
}

/** Inside the shell the changed values go to the mirror and the outbox, versioned by what was read. */
export async function updateSchool(id: string, values: SchoolValues): Promise<SchoolValues> {
  if (isDesktop()) {
    const current = await localGet('schools', id)
    const baseVersion = typeof current?.updated_at === 'string' ? current.updated_at : null
    await enqueueWrite('schools', 'update', id, { ...values, id }, baseVersion)
    return values
  }
  const { error } = await backendClient.from('schools').update(values).eq('id', id)
  if (error) throw new Error(error.message)
  return values
}

/** Patches every cached school row with that id at once, so the layout follows a saved choice. */
export function patchCachedSchool(queryClient: QueryClient, id: string, values: SchoolValues): void {
  queryClient.setQueriesData<School | null>({ queryKey: ['school'] }, (row) =>
    row && row.id === id ? { ...row, ...values } : row,
  )
}

/**
 * The extension of an uploaded object: the text after the file name's last dot. A name without a
 * dot takes the subtype of the file's content type instead of repeating the whole name.
 */
export function fileExtension(file: Pick<File, 'name' | 'type'>): string {
  const dot = file.name.lastIndexOf('.')
  if (dot >= 0 && dot < file.name.length - 1) return file.name.slice(dot + 1)
  const subtype = file.type.split('/')[1]?.split(/[+;]/)[0]
  return subtype || 'bin'
}

export function logoObjectPath(schoolId: string, file: Pick<File, 'name' | 'type'>, now = Date.now()): string {
  return `${schoolId}/logo-${now}.${fileExtension(file)}`
}

export function documentObjectPath(schoolId: string, file: Pick<File, 'name' | 'type'>, now = Date.now()): string {
  return `${schoolId}/authorisation-${now}.${fileExtension(file)}`
}

export async function uploadObject(bucket: string, path: string, file: File): Promise<string> {
  const { error } = await backendClient.storage.from(bucket).upload(path, file, {
    upsert: true,
    contentType: file.type || undefined,
  })
  if (error) throw new Error(error.message)
  return path
}

/** A full address is shown as it is; a bucket path through a signed link valid for an hour. */
export async function fetchLogoUrl(path: string): Promise<string | null> {
  if (path.startsWith('http')) return path
  const { data, error } = await backendClient.storage.from(LOGO_BUCKET).createSignedUrl(path, LOGO_LINK_SECONDS)
  if (error) throw new Error(error.message)
  return data?.signedUrl ?? null
}
