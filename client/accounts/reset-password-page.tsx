import { useEffect, useState, type FormEvent } from 'react'
import { Link, useNavigate } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowLeft } from 'lucide-react'
import { errorText } from '../core/error-text'
import { backendClient } from '../core/backend/backend-client'
import { Button } from '../ui/button'
import { Label } from '../ui/label'
import { toast } from '../ui/toaster'
import { PasswordInput } from './password-input'

export function ResetPasswordPage() {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const [ready, setReady] = useState(false)
  const [busy, setBusy] = useState(false)
  const [password, setPassword] = useState('')
  const [confirmation, setConfirmation] = useState('')
  const [visible, setVisible] = useState(false)

  // The reset link signs the user in through a recovery event; an existing session is ready too.
  useEffect(() => {
    const { data } = backendClient.auth.onAuthStateChange((event) => {
      if (event === 'PASSWORD_RECOVERY' || event === 'SIGNED_IN') setReady(true)
    })
    backendClient.auth
      .getSession()
      .then(({ data: stored }) => {
        if (stored.session) setReady(true)
      })
      .catch(() => {})
    return () => data.subscription.unsubscribe()
  }, [])

  async function onSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault()
    if (password.length < 8) {
      toast.error(t('reset.tooShort'))
      return
    }
    if (password !== confirmation) {
      toast.error(t('reset.mismatch'))
      return
    }
    setBusy(true)
    try {
      const { error } = await backendClient.auth.updateUser({ password })
      if (error) throw error
      toast.success(t('reset.success'))
      await navigate({ to: '/dashboard', replace: true })
    } catch (error) {
      toast.error(errorText(error, t('auth.genericError')))
    } finally {
      setBusy(false)
    }
  }

  return (
    <main className="mx-auto flex min-h-screen w-full max-w-md flex-col justify-center gap-6 px-6 py-10">
      <Link
        to="/auth"
        search={{ mode: 'signin' }}
        className="inline-flex items-center gap-2 text-sm text-muted-foreground hover:text-foreground"
      >
        <ArrowLeft className="size-4" />
        {t('auth.backToSignIn')}
      </Link>
      <div className="rounded-2xl border bg-card p-8 text-card-foreground shadow-xl">
        <h1 className="font-display text-2xl font-semibold">{t('reset.title')}</h1>
        <p className="mt-2 text-sm text-muted-foreground">{ready ? t('reset.body') : t('reset.waiting')}</p>
        <form className="mt-6 space-y-4" onSubmit={onSubmit}>
          <div className="space-y-1.5">
            <Label htmlFor="reset-password">{t('reset.newPassword')}</Label>
            <PasswordInput
              id="reset-password"
              required
              minLength={8}
              autoComplete="new-password"
              value={password}
              visible={visible}
              onVisibleChange={setVisible}
              onChange={(event) => setPassword(event.target.value)}
            />
          </div>
          <div className="space-y-1.5">
            <Label htmlFor="reset-confirm">{t('reset.confirmPassword')}</Label>
            <PasswordInput
              id="reset-confirm"
              required
              minLength={8}
              autoComplete="new-password"
              value={confirmation}
              visible={visible}
              withToggle={false}
              onChange={(event) => setConfirmation(event.target.value)}
            />
          </div>
          <Button type="submit" size="lg" className="w-full" disabled={busy || !ready}>
            {busy ? t('common.pleaseWait') : t('reset.submit')}
          </Button>
        </form>
      </div>
    </main>
  )
}

export const component = ResetPasswordPage
