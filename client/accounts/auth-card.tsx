import { useTranslation } from 'react-i18next'
import { Button } from '../ui/button'
import { StepIndicator } from '../ui/step-indicator'
import { CredentialFields, RegistrationNameFields } from './auth-fields'
import type { AuthForm } from './use-auth-form'

/** The card that signs in or registers a new school, and switches between the two. */
export function AuthCard({ form, steps }: { form: AuthForm; steps: Array<{ label: string }> }) {
  const { t } = useTranslation()
  const { registering, busy } = form
  return (
    <div className="rounded-2xl border bg-card p-8 text-card-foreground shadow-xl">
      <span className="inline-flex rounded-full bg-sky/15 px-3 py-1 text-xs font-semibold text-sky">
        {registering ? t('common.getStarted') : t('common.signIn')}
      </span>
      <h1 className="mt-4 font-display text-3xl font-semibold">
        {registering ? t('auth.signupTitle') : t('auth.signinTitle')}
      </h1>
      <p className="mt-2 text-sm text-muted-foreground">{registering ? t('auth.signupBody') : t('auth.signinBody')}</p>
      {registering ? <StepIndicator steps={steps} current={0} className="mt-6" /> : null}

      <form className="mt-6 space-y-4" onSubmit={form.onSubmit}>
        {registering ? <RegistrationNameFields form={form} /> : null}
        <CredentialFields form={form} />
        <Button type="submit" size="lg" className="w-full" disabled={busy}>
          {busy ? t('common.pleaseWait') : registering ? t('auth.createAccount') : t('common.signIn')}
        </Button>
      </form>

      <div className="mt-6 border-t pt-4 text-center text-sm text-muted-foreground">
        {registering ? t('auth.haveAccount') : t('auth.newHere')}{' '}
        <button type="button" className="font-semibold text-primary hover:underline" onClick={form.toggleRegistering}>
          {registering ? t('common.signIn') : t('auth.registerLink')}
        </button>
      </div>
    </div>
  )
}
