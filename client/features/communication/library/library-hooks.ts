// The library always talks to the backend: records in `library_resources`, files in `library-files`.
import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query'
import { backendClient } from '../../../core/backend/backend-client'
import { noSchoolError, useProfile } from '../../../data/hooks/profile'
import { i18n } from '../../../i18n/i18n'
import { fileTypeOf, libraryObjectPath } from './library-model'
import type { ResourceForm } from './library-model'

export const LIBRARY_BUCKET = 'library-files'
export const SIGNED_LINK_SECONDS = 600

export interface LibraryResource {
  id: string
  school_id: string
  title: string
  description: string | null
  subject: string | null
  grade_level: string | null
  file_url: string
  file_type: string | null
  uploaded_by: string | null
  created_at: string
}

export function useLibraryResources(schoolId: string | null | undefined) {
  return useQuery({
    queryKey: ['library-resources', schoolId ?? null],
    enabled: Boolean(schoolId),
    queryFn: async () => {
      const { data, error } = await backendClient
        .from('library_resources')
        .select('*')
        .eq('school_id', schoolId ?? '')
        .order('created_at', { ascending: false })
      if (error) throw new Error(error.message)
      return data ?? []
    },
  })
}

function useRefreshLibrary() {
  const queryClient = useQueryClient()
  const { data: profile } = useProfile()
  return () => queryClient.invalidateQueries({ queryKey: ['library-resources', profile?.school_id ?? null] })
}

export interface UploadInput extends ResourceForm {
  file: File
}

const orNull = (value: string) => (value === '' ? null : value)

export function useUploadResource() {
  const { data: profile } = useProfile()
  const refresh = useRefreshLibrary()
  return useMutation({
    mutationFn: async ({ title, description, subject, gradeLevel, file, newId }: UploadInput & { newId: string }) => {
      const schoolId = profile?.school_id
      if (!schoolId) throw noSchoolError()
      const path = libraryObjectPath(schoolId, file.name)
      const storage = backendClient.storage.from(LIBRARY_BUCKET)
      const upload = await storage.upload(path, file, { contentType: file.type || undefined })
      if (upload.error) throw new Error(upload.error.message)
      // Named by the submission, so a repeated request is the same resource, not a second one.
      const { error } = await backendClient.from('library_resources').upsert(
        {
          id: newId,
          school_id: schoolId,
          title,
          description: orNull(description),
          subject: orNull(subject),
          grade_level: orNull(gradeLevel),
          file_url: path,
          file_type: fileTypeOf(file.name),
          uploaded_by: profile?.id ?? null,
        },
        { onConflict: 'id', ignoreDuplicates: true },
      )
      if (error) {
        // A file without its record is reachable by nobody: take it back, whatever that answers.
        await storage.remove([path]).catch(() => undefined)
        throw new Error(error.message)
      }
    },
    onSuccess: refresh,
  })
}

/**
 * Removes the record first, so the library never lists a resource whose file is gone; then the
 * file. A failed removal of the file is reported, with the record already gone from the list.
 */
export function useDeleteResource() {
  const refresh = useRefreshLibrary()
  return useMutation({
    mutationFn: async (resource: Pick<LibraryResource, 'id' | 'file_url'>) => {
      const { data, error } = await backendClient.from('library_resources').delete().eq('id', resource.id).select('id')
      if (error) throw new Error(error.message)
      if (!data || data.length === 0) throw new Error(i18n.t('app.library.toast.deleteFailed'))
      const removal = await backendClient.storage.from(LIBRARY_BUCKET).remove([resource.file_url])
      if (removal.error) throw new Error(removal.error.message)
    },
    onSettled: refresh,
  })
}

/** A fresh link valid 600 seconds, opened apart from this page (no opener, no referrer). */
export async function openResource(fileUrl: string): Promise<void> {
  const { data, error } = await backendClient.storage.from(LIBRARY_BUCKET).createSignedUrl(fileUrl, SIGNED_LINK_SECONDS)
  if (error) throw new Error(error.message)
  if (!data?.signedUrl) throw new Error(i18n.t('app.library.toast.openFailed'))
  window.open(data.signedUrl, '_blank', 'noopener,noreferrer')
}
