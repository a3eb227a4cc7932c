import { useTranslation } from 'react-i18next'
import { FieldError } from '../ui/field-error'
import { Input } from '../ui/input'
import { Label } from '../ui/label'
import { PasswordInput } from './password-input'
import type { AuthForm } from './use-auth-form'

/** The school and person names a new registration asks for, with their rules once tried. */
export function RegistrationNameFields({ form }: { form: AuthForm }) {
  const { t } = useTranslation()
  const { fields, setField, nameErrors } = form
  return (
    <>
      <div className="space-y-1.5">
        <Label htmlFor="auth-school">{t('auth.schoolName')}</Label>
        <Input
          id="auth-school"
          required
          placeholder="Riverdale International School"
          value={fields.schoolName}
          aria-invalid={nameErrors.schoolName || undefined}
          aria-describedby={nameErrors.schoolName ? 'auth-school-error' : undefined}
          onChange={(event) => setField('schoolName', event.target.value)}
        />
        <FieldError id="auth-school-error" show={nameErrors.schoolName} text={t('auth.schoolNameRule')} />
      </div>
      <div className="space-y-1.5">
        <Label htmlFor="auth-name">{t('auth.fullName')}</Label>
        <Input
          id="auth-name"
          placeholder="Amina Njoya"
          value={fields.fullName}
          aria-invalid={nameErrors.fullName || undefined}
          aria-describedby={nameErrors.fullName ? 'auth-name-error' : undefined}
          onChange={(event) => setField('fullName', event.target.value)}
        />
        <FieldError id="auth-name-error" show={nameErrors.fullName} text={t('auth.fullNameRule')} />
      </div>
    </>
  )
}

/** E-mail and password, plus the way to a reset link when signing in. */
export function CredentialFields({ form }: { form: AuthForm }) {
  const { t } = useTranslation()
  const { fields, setField, registering } = form
  return (
    <>
      <div className="space-y-1.5">
        <Label htmlFor="auth-email">{t('auth.email')}</Label>
        <Input
          id="auth-email"
          type="email"
          required
          autoComplete="email"
          value={fields.email}
          onChange={(event) => setField('email', event.target.value)}
        />
      </div>
      <div className="space-y-1.5">
        <Label htmlFor="auth-password">{t('auth.password')}</Label>
        <PasswordInput
          id="auth-password"
          required
          minLength={8}
          autoComplete={registering ? 'new-password' : 'current-password'}
          value={fields.password}
          onChange={(event) => setField('password', event.target.value)}
        />
      </div>
      {!registering ? (
        <div className="flex justify-end">
          <button
            type="button"
            className="text-sm font-medium text-primary hover:underline disabled:opacity-60"
            onClick={() => void form.onForgotPassword()}
            disabled={form.resetting}
          >
            {t('auth.forgotPassword')}
          </button>
        </div>
      ) : null}
    </>
  )
}
