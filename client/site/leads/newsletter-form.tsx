import { useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { Check, Send } from 'lucide-react'
import { Button } from '../../ui/button'
import { Input } from '../../ui/input'
import { currentPath, LEAD_LIMITS, newsletterSubmission } from './lead-form'
import { TrapField } from './trap-field'
import { useLeadForm } from './use-lead-form'

/** The footer's newsletter sign-up. */
export function NewsletterForm() {
  const { t, i18n } = useTranslation()
  const { state, submit, edit } = useLeadForm()
  const [email, setEmail] = useState('')
  const [company, setCompany] = useState('')

  if (state.status === 'done') {
    return (
      <p className="flex items-center gap-2 text-sm font-medium" role="status">
        <Check className="size-4 text-gold" aria-hidden="true" />
        {t('leads.newsletterThanks')}
      </p>
    )
  }

  function onSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault()
    void submit(
      newsletterSubmission({ email, company }, { sourcePath: currentPath(), resolvedLanguage: i18n.resolvedLanguage }),
    )
  }

  return (
    <form className="relative" onSubmit={onSubmit} noValidate>
      <div className="flex gap-2">
        <Input
          type="email"
          required
          maxLength={LEAD_LIMITS.email}
          placeholder={t('leads.emailPlaceholder')}
          aria-label={t('leads.emailPlaceholder')}
          value={email}
          onChange={(event) => {
            setEmail(event.target.value)
            edit()
          }}
          className="min-w-0 flex-1 bg-background text-foreground md:w-64 md:flex-none"
        />
        <Button type="submit" disabled={state.status === 'saving'}>
          <Send aria-hidden="true" />
          {t('landing.footer.subscribe')}
        </Button>
      </div>
      <TrapField value={company} onChange={setCompany} />
      {state.status === 'error' ? (
        <p className="mt-2 text-sm text-red-300" role="alert">
          {state.message ?? t('leads.error')}
        </p>
      ) : null}
    </form>
  )
}
