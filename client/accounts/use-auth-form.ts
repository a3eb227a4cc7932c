import { useEffect, useState, type FormEvent } from 'react'
import { useNavigate } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { errorText } from '../core/error-text'
import { toast } from '../ui/toaster'
import {
  hasConfirmedUser,
  isResetEmail,
  NoConnectionError,
  registerNewSchool,
  registrationNameErrors,
  requestPasswordReset,
  signIn,
} from './auth-actions'

const NO_NAME_ERRORS = { schoolName: false, fullName: false }

export interface AuthFields {
  email: string
  password: string
  fullName: string
  schoolName: string
}

const EMPTY_FIELDS: AuthFields = { email: '', password: '', fullName: '', schoolName: '' }

/** The sign-in and registration card's state and what its buttons do. */
export function useAuthForm(signup: boolean) {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const [registering, setRegistering] = useState(signup)
  const [busy, setBusy] = useState(false)
  const [resetting, setResetting] = useState(false)
  const [fields, setFields] = useState<AuthFields>(EMPTY_FIELDS)
  // Name rules are shown once a registration has been tried, then follow the typing.
  const [checkedNames, setCheckedNames] = useState(false)
  const { email, password, fullName, schoolName } = fields

  useEffect(() => setRegistering(signup), [signup])

  useEffect(() => {
    hasConfirmedUser()
      .then((signedIn) => {
        if (signedIn) void navigate({ to: '/dashboard', replace: true })
      })
      .catch(() => {})
  }, [navigate])

  const nameErrors = registering && checkedNames ? registrationNameErrors({ fullName, schoolName }) : NO_NAME_ERRORS
  const setField = (name: keyof AuthFields, value: string) => setFields((now) => ({ ...now, [name]: value }))

  async function onSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault()
    if (registering) {
      setCheckedNames(true)
      const errors = registrationNameErrors({ fullName, schoolName })
      if (errors.schoolName || errors.fullName) return
    }
    setBusy(true)
    try {
      if (registering) {
        const outcome = await registerNewSchool({ email, password, fullName, schoolName })
        if (outcome === 'confirm') {
          toast.success(t('auth.confirmEmail'))
          setRegistering(false)
          return
        }
        toast.success(t('auth.ready', { school: schoolName }))
        await navigate({ to: '/onboarding', replace: true })
      } else {
        await signIn(email, password)
        await navigate({ to: '/dashboard', replace: true })
      }
    } catch (error) {
      toast.error(
        error instanceof NoConnectionError ? t('common.offline.firstSignIn') : errorText(error, t('auth.genericError')),
      )
    } finally {
      setBusy(false)
    }
  }

  async function onForgotPassword() {
    const address = email.trim()
    if (!isResetEmail(address)) {
      toast.error(t('auth.forgotNeedEmail'))
      return
    }
    setResetting(true)
    try {
      await requestPasswordReset(address)
      toast.success(t('auth.resetSent'))
    } catch (error) {
      toast.error(errorText(error, t('auth.genericError')))
    } finally {
      setResetting(false)
    }
  }

  return {
    registering,
    toggleRegistering: () => setRegistering(!registering),
    busy,
    resetting,
    fields,
    setField,
    nameErrors,
    onSubmit,
    onForgotPassword,
  }
}

export type AuthForm = ReturnType<typeof useAuthForm>
