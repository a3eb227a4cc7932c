// Where a library file is stored and how its record describes it.

/** Every UTF-16 code unit outside A–Z, a–z, 0–9, ".", "_" and "-" becomes "_". */
export function safeFileName(name: string): string {
  return name.replace(/[^A-Za-z0-9._-]/g, '_')
}

/** `<school id>/<milliseconds>-<safe name>` in the bucket `library-files`. */
export function libraryObjectPath(schoolId: string, fileName: string, nowMs: number = Date.now()): string {
  return `${schoolId}/${nowMs}-${safeFileName(fileName)}`
}

/** The part of the name after its last ".", or the whole name when it has none. */
export function fileTypeOf(name: string): string {
  const dot = name.lastIndexOf('.')
  return dot === -1 ? name : name.slice(dot + 1)
}

export interface ResourceForm {
  title: string
  description: string
  subject: string
  gradeLevel: string
}

export function resourceFormError(form: Pick<ResourceForm, 'title'>, file: unknown): boolean {
  return !form.title.trim() || !file
}

/** Subject and grade level that are present, or null for "General". */
export function resourceLabel(resource: { subject?: unknown; grade_level?: unknown }): string | null {
  const parts = [resource.subject, resource.grade_level].filter(
    (part): part is string => typeof part === 'string' && part !== '',
  )
  return parts.length > 0 ? parts.join(' · ') : null
}

export function canManageLibrary(role: string | null | undefined): boolean {
  return role === 'admin' || role === 'teacher'
}

/** Administrators delete any resource; a teacher only the ones they uploaded (as the backend allows). */
export function canDeleteResource(
  role: string | null | undefined,
  profileId: string | null | undefined,
  resource: { uploaded_by?: unknown },
): boolean {
  if (role === 'admin') return true
  return role === 'teacher' && Boolean(profileId) && resource.uploaded_by === profileId
}
