import { errorText } from '../../core/error-text'
import { useCallback, useEffect, useMemo, useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { toast } from '../../ui/toaster'
import {
  FORM_COLUMNS,
  LAST_STEP,
  continuePayload,
  emptyForm,
  formFromSchool,
  formRuleErrors,
  missingRequired,
  resumeStep,
  stepPayload,
  valuesToSave,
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

/** The form's values as a save would write them, comparable as one text. */
function valuesKey(values: SchoolValues): string {
  return JSON.stringify(FORM_COLUMNS.map((column) => values[column] ?? null))
}

/**
 * Whether an autosave or Back would change the stored record: a field differs from what was last
 * loaded or saved, or (onboarding only) the step the wizard resumes at. Opening the page writes nothing.
 */
function differsFromSaved(
  values: SchoolValues,
  step: number,
  saved: { values: string; step: number } | null,
  mode: ProfileMode,
): boolean {
  if (!saved) return true
  return valuesKey(values) !== saved.values || (mode === 'onboarding' && step !== saved.step)
}

export function useProfileWizard({ mode, school, save, onCompleted }: ProfileWizardOptions) {
  const { t } = useTranslation()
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
  const savedRef = useRef<{ values: string; step: number } | null>(null)
  const runSave = useCallback(async (values: SchoolValues) => {
    setRunningSaves((count) => count + 1)
    try {
      await saveRef.current(values)
      const step = typeof values.onboarding_step === 'number' ? values.onboarding_step : (savedRef.current?.step ?? 0)
      savedRef.current = { values: valuesKey(values), step }
      setSavedAt(new Date())
    } finally {
      setRunningSaves((count) => count - 1)
    }
  }, [])

  // Loads once: later copies of the row (after a save or an upload) never overwrite typing.
  useEffect(() => {
    if (!school || loaded) return
    const loadedForm = formFromSchool(school)
    const loadedStep = mode === 'onboarding' ? resumeStep(school.onboarding_step) : 0
    setForm(loadedForm)
    setStep(loadedStep)
    savedRef.current = { values: valuesKey(valuesToSave(loadedForm)), step: loadedStep }
    setLoaded(true)
  }, [school, loaded, mode])

  // A field that breaks its rule holds the autosave back: the message beside it says why.
  useEffect(() => {
    if (!loaded || !hasSchool || form.name.trim() === '' || !valid) return
    const timer = setTimeout(() => {
      const values = stepPayload(form, step)
      if (differsFromSaved(values, step, savedRef.current, mode)) runSave(values).catch(() => {})
    }, AUTOSAVE_DELAY_MS)
    return () => clearTimeout(timer)
  }, [form, step, loaded, hasSchool, valid, mode, runSave])

  const setField = useCallback((column: FormColumn, value: string) => {
    setForm((current) => ({ ...current, [column]: value }))
  }, [])

  const setColours = useCallback((primary: string, accent: string) => {
    setForm((current) => ({ ...current, brand_primary: primary, brand_accent: accent }))
  }, [])

  const next = useCallback(async () => {
    setAttempted(true)
    if (missingRequired(form, step).length > 0) {
      toast.error(t('app.settings.profileBranding.requiredFields'))
      return
    }
    if (!valid) {
      toast.error(t('app.settings.profileBranding.fixFields'))
      return
    }
    try {
      await runSave(continuePayload(form, step, mode, new Date()))
    } catch (error) {
      toast.error(errorText(error, t('common.errors.saveFailed')))
      return
    }
    if (step < LAST_STEP) {
      setStep(step + 1)
      return
    }
    toast.success(mode === 'onboarding' ? 'School profile completed' : 'School profile saved')
    onCompleted?.()
  }, [form, step, mode, valid, runSave, onCompleted, t])

  const back = useCallback(() => {
    const previous = Math.max(step - 1, 0)
    setStep(previous)
    setAttempted(false)
    const values = stepPayload(form, previous)
    if (hasSchool && valid && differsFromSaved(values, previous, savedRef.current, mode)) {
      runSave(values).catch(() => {})
    }
  }, [form, step, hasSchool, valid, mode, runSave])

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
