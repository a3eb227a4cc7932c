import { errorText } from '../../core/error-text'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { toast } from '../../ui/toaster'
import {
  LAST_STEP,
  continuePayload,
  emptyForm,
  formFromSchool,
  formRuleErrors,
  missingRequired,
  resumeStep,
  stepPayload,
  type FormColumn,
  type ProfileForm,
  type ProfileMode,
} from './school-profile-model'
import type { School, SchoolValues } from './school-record'

export const AUTOSAVE_DELAY_MS = 1200

export interface ProfileWizardOptions {
  mode: ProfileMode
  school: School | null | undefined
  /** Writes values to the school row; rejects with the failure. */
  save: (values: SchoolValues) => Promise<unknown>
  onCompleted?: () => void
}

function messageOf(error: unknown, fallback: string): string {
  return errorText(error, fallback)
}

export function useProfileWizard({ mode, school, save, onCompleted }: ProfileWizardOptions) {
  const [form, setForm] = useState<ProfileForm>(emptyForm)
  const [step, setStep] = useState(0)
  const [loaded, setLoaded] = useState(false)
  const [savedAt, setSavedAt] = useState<Date | null>(null)
  const [runningSaves, setRunningSaves] = useState(0)
  const [attempted, setAttempted] = useState(false)
  const hasSchool = !!school
  const errors = useMemo(() => formRuleErrors(form, new Date().getFullYear()), [form])
  const valid = Object.keys(errors).length === 0

  // Saves overlap freely (the backend keeps the last); the form only counts them for its labels.
  const saveRef = useRef(save)
  saveRef.current = save
  const runSave = useCallback(async (values: SchoolValues) => {
    setRunningSaves((count) => count + 1)
    try {
      await saveRef.current(values)
      setSavedAt(new Date())
    } finally {
      setRunningSaves((count) => count - 1)
    }
  }, [])

  // Loads once: later copies of the row (after a save or an upload) never overwrite typing.
  useEffect(() => {
    if (!school || loaded) return
    setForm(formFromSchool(school))
    setStep(mode === 'onboarding' ? resumeStep(school.onboarding_step) : 0)
    setLoaded(true)
  }, [school, loaded, mode])

  // A field that breaks its rule holds the autosave back: the message beside it says why.
  useEffect(() => {
    if (!loaded || !hasSchool || form.name.trim() === '' || !valid) return
    const timer = setTimeout(() => {
      runSave(stepPayload(form, step)).catch(() => {})
    }, AUTOSAVE_DELAY_MS)
    return () => clearTimeout(timer)
  }, [form, step, loaded, hasSchool, valid, runSave])

  const setField = useCallback((column: FormColumn, value: string) => {
    setForm((current) => ({ ...current, [column]: value }))
  }, [])

  const setColours = useCallback((primary: string, accent: string) => {
    setForm((current) => ({ ...current, brand_primary: primary, brand_accent: accent }))
  }, [])

  const next = useCallback(async () => {
    setAttempted(true)
    if (missingRequired(form, step).length > 0) {
      toast.error('Please fill in the required fields on this step')
      return
    }
    if (!valid) {
      toast.error('Please correct the highlighted fields')
      return
    }
    try {
      await runSave(continuePayload(form, step, mode, new Date()))
    } catch (error) {
      toast.error(messageOf(error, 'Could not save'))
      return
    }
    if (step < LAST_STEP) {
      setStep(step + 1)
      return
    }
    toast.success(mode === 'onboarding' ? 'School profile completed' : 'School profile saved')
    onCompleted?.()
  }, [form, step, mode, valid, runSave, onCompleted])

  const back = useCallback(() => {
    const previous = Math.max(step - 1, 0)
    setStep(previous)
    setAttempted(false)
    if (hasSchool && valid) runSave(stepPayload(form, previous)).catch(() => {})
  }, [form, step, hasSchool, valid, runSave])

  /** The message to show beside a field: its broken rule, or "Required" once Continue was tried. */
  const fieldError = useCallback(
    (column: FormColumn): string | null => {
      if (errors[column]) return errors[column] ?? null
      if (attempted && missingRequired(form, step).includes(column)) return 'Required.'
      return null
    },
    [errors, attempted, form, step],
  )

  return {
    form,
    step,
    loaded,
    savedAt,
    saving: runningSaves > 0,
    setField,
    setColours,
    next,
    back,
    fieldError,
  }
}
