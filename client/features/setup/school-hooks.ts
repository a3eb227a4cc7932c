import { useMutation, useQuery, useQueryClient } from '@tanstack/react-query'
import { useProfile } from '../../data/hooks/profile'
import {
  DOCUMENT_BUCKET,
  LOGO_BUCKET,
  documentObjectPath,
  fetchLogoUrl,
  fetchSchool,
  logoObjectPath,
  patchCachedSchool,
  schoolQueryKey,
  updateSchool,
  uploadObject,
  type SchoolValues,
} from './school-record'

/** The signed-in user's school, once the profile names it. */
export function useSchool() {
  const { data: profile } = useProfile()
  const schoolId = profile?.school_id ?? null
  return useQuery({
    queryKey: schoolQueryKey(schoolId),
    queryFn: () => fetchSchool(schoolId as string),
    enabled: !!schoolId,
  })
}

export interface SchoolUpdate {
  id: string
  values: SchoolValues
}

export function useUpdateSchool() {
  const queryClient = useQueryClient()
  return useMutation({
    mutationFn: ({ id, values }: SchoolUpdate) => updateSchool(id, values),
    onSuccess: async (values, { id }) => {
      patchCachedSchool(queryClient, id, values)
      await Promise.all([
        queryClient.invalidateQueries({ queryKey: ['school'] }),
        queryClient.invalidateQueries({ queryKey: ['profile'] }),
      ])
    },
  })
}

export interface SchoolUpload {
  schoolId: string
  file: File
}

function useSchoolUpload(bucket: string, objectPath: typeof logoObjectPath, column: string) {
  const update = useUpdateSchool()
  return useMutation({
    mutationFn: async ({ schoolId, file }: SchoolUpload) => {
      const path = await uploadObject(bucket, objectPath(schoolId, file), file)
      await update.mutateAsync({ id: schoolId, values: { [column]: path } })
      return path
    },
  })
}

export function useUploadSchoolLogo() {
  return useSchoolUpload(LOGO_BUCKET, logoObjectPath, 'logo_url')
}

export function useUploadAuthorisationDoc() {
  return useSchoolUpload(DOCUMENT_BUCKET, documentObjectPath, 'authorization_doc_url')
}

export function useLogoUrl(path: string | null | undefined) {
  return useQuery({
    queryKey: ['school-logo', path],
    queryFn: () => fetchLogoUrl(path as string),
    enabled: !!path,
    staleTime: 1_800_000,
  })
}
