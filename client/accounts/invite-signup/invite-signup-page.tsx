import { useEffect, useMemo, useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { Link, useNavigate } from '@tanstack/react-router'
import { errorText } from '../../core/error-text'
import { BRAND_LOGO_URL } from '../../core/brand/brand-images'
import { isDesktop } from '../../data/store/desktop'
import { Button } from '../../ui/button'
import { Input } from '../../ui/input'
import { Label } from '../../ui/label'
import { toast } from '../../ui/toaster'
import { signIn } from '../auth-actions'
import { PasswordInput } from '../password-input'
import { NeedsConnection } from '../../ui/needs-connection'
import { createPreviewController, previewForCode, type InvitePreview } from './invite-preview'

export interface SignupForm {
  code: string
  email: string
  password: string
  fullName: string
}

/** What sets the three sign-up pages apart. Fixed English in both languages; a failure is said in the interface language. */
export interface InviteSignupVariant {
  heading: string
  introduction: string
  previewLead: string
  button: string
  welcome: string
  withFullName: boolean
  preview: (code: string) => Promise<string>
  signup: (form: SignupForm) => Promise<void>
}

export function InviteSignupPage({ variant, invite }: { variant: InviteSignupVariant; invite?: string }) {
  const { t } = useTranslation()
  const navigate = useNavigate()
  const desktop = isDesktop()
  const [code, setCode] = useState((invite ?? '').toUpperCase())
  const [preview, setPreview] = useState<InvitePreview | null>(null)
  const [email, setEmail] = useState('')
  const [password, setPassword] = useState('')
  const [fullName, setFullName] = useState('')
  const [busy, setBusy] = useState(false)

  const requestPreview = useMemo(() => createPreviewController(variant.preview, setPreview), [variant])
  useEffect(() => {
    // Inside the shell these operations have no server; the notice below says so instead.
    if (!desktop) requestPreview(code)
  }, [code, desktop, requestPreview])

  const shown = previewForCode(preview, code)
  const ready = !desktop && !busy && Boolean(shown?.name)

  async function onSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault()
    if (!ready) return
    setBusy(true)
    try {
      await variant.signup({ code: code.trim(), email, password, fullName })
      await signIn(email, password)
      toast.success(variant.welcome)
      await navigate({ to: '/dashboard', replace: true })
    } catch (error) {
      toast.error(errorText(error, t('auth.inviteSignupError')))
    } finally {
      setBusy(false)
    }
  }

  return (
    <main className="flex min-h-dvh items-center justify-center hero-surface px-4 py-12">
      <div className="w-full max-w-md space-y-6">
        <Link to="/" className="flex items-center justify-center gap-3 text-white">
          <img src={BRAND_LOGO_URL} alt="Talvo Lumenfold logo" className="size-10 rounded-xl bg-white p-1" />
          <span className="font-display text-xl font-semibold">Talvo Lumenfold</span>
        </Link>
        <div className="card-premium space-y-6 rounded-2xl bg-card p-6 sm:p-8">
          <div className="space-y-2">
            <h1 className="text-2xl font-semibold">{variant.heading}</h1>
            <p className="text-sm text-muted-foreground">{variant.introduction}</p>
          </div>
          {desktop ? (
            <p role="status" className="rounded-lg border border-gold/40 bg-gold/10 p-3 text-sm">
              {t('common.errors.needsWebApp')}
            </p>
          ) : null}
          <form onSubmit={onSubmit} className="space-y-4">
            <div className="space-y-2">
              <Label htmlFor="invite-code">Invite code</Label>
              <Input
                id="invite-code"
                required
                value={code}
                onChange={(event) => setCode(event.target.value.toUpperCase())}
                className="font-mono tracking-[0.3em]"
                autoComplete="off"
              />
              {shown?.name ? (
                <p className="text-sm" data-testid="invite-preview">
                  {variant.previewLead}
                  <span className="font-semibold text-primary">{shown.name}</span>
                </p>
              ) : shown?.error && 'unreachable' in shown ? (
                <NeedsConnection onRetry={() => requestPreview(code)} />
              ) : shown?.error ? (
                <p className="text-sm text-destructive" role="alert">
                  {shown.error}
                </p>
              ) : null}
            </div>
            {variant.withFullName ? (
              <div className="space-y-2">
                <Label htmlFor="signup-full-name">Your full name</Label>
                <Input
                  id="signup-full-name"
                  placeholder="Amina Nkemdirim"
                  value={fullName}
                  onChange={(event) => setFullName(event.target.value)}
                  autoComplete="name"
                />
              </div>
            ) : null}
            <div className="space-y-2">
              <Label htmlFor="signup-email">Email</Label>
              <Input
                id="signup-email"
                type="email"
                required
                autoComplete="email"
                value={email}
                onChange={(event) => setEmail(event.target.value)}
              />
            </div>
            <div className="space-y-2">
              <Label htmlFor="signup-password">Password</Label>
              <PasswordInput
                id="signup-password"
                required
                minLength={8}
                autoComplete="new-password"
                value={password}
                onChange={(event) => setPassword(event.target.value)}
              />
            </div>
            <Button type="submit" className="w-full" disabled={!ready}>
              {busy ? 'Please wait…' : variant.button}
            </Button>
          </form>
        </div>
        <p className="text-center text-sm text-white/80">
          Already have an account?{' '}
          <Link to="/auth" className="font-semibold text-white underline">
            Sign in
          </Link>
        </p>
      </div>
    </main>
  )
}
