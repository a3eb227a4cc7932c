import { useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { CircleCheck, Send } from 'lucide-react'
import { Button } from '../../ui/button'
import { Input } from '../../ui/input'
import { Label } from '../../ui/label'
import { SectionHeading } from '../landing/section-heading'
import { currentPath, demoSubmission, LEAD_LIMITS, type DemoFields } from './lead-form'
import { TrapField } from './trap-field'
import { useLeadForm } from './use-lead-form'

const EMPTY: DemoFields = { name: '', email: '', school: '', phone: '', company: '' }

/** The landing page's demo section with its request form. */
export function DemoRequestForm() {
  const { t, i18n } = useTranslation()
  const { state, submit, edit } = useLeadForm()
  const [fields, setFields] = useState<DemoFields>(EMPTY)

  const field = (name: Exclude<keyof DemoFields, 'company'>, id: string) => ({
    id,
    value: fields[name],
    maxLength: LEAD_LIMITS[name],
    onChange: (event: { target: { value: string } }) => {
      setFields((current) => ({ ...current, [name]: event.target.value }))
      edit()
    },
  })

  function onSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault()
    void submit(demoSubmission(fields, { sourcePath: currentPath(), resolvedLanguage: i18n.resolvedLanguage }))
  }

  return (
    <section id="demo" className="bg-muted/50">
      <div className="mx-auto grid max-w-6xl gap-12 px-4 py-20 sm:px-6 lg:grid-cols-2 lg:items-center">
        <div>
          <SectionHeading
            eyebrow={t('leads.demoEyebrow')}
            title={t('leads.demoTitle')}
            body={t('leads.demoBody')}
            className="mx-0 text-left"
          />
          <p className="mt-6 text-xs text-muted-foreground">{t('leads.privacyNote')}</p>
        </div>
        <div className="gradient-border rounded-3xl bg-card p-6 shadow-[var(--shadow-card)] sm:p-8">
          {state.status === 'done' ? (
            <div className="flex flex-col items-center py-8 text-center" role="status">
              <CircleCheck className="size-12 text-primary" aria-hidden="true" />
              <h3 className="mt-4 font-display text-2xl font-semibold">{t('leads.demoThanksTitle')}</h3>
              <p className="mt-2 text-muted-foreground">{t('leads.demoThanksBody')}</p>
            </div>
          ) : (
            <form className="relative space-y-4" onSubmit={onSubmit} noValidate>
              <div className="space-y-1.5">
                <Label htmlFor="lead-name">{t('leads.name')}</Label>
                <Input required autoComplete="name" {...field('name', 'lead-name')} />
              </div>
              <div className="space-y-1.5">
                <Label htmlFor="lead-email">{t('leads.email')}</Label>
                <Input type="email" required autoComplete="email" {...field('email', 'lead-email')} />
              </div>
              <div className="space-y-1.5">
                <Label htmlFor="lead-school">{t('leads.school')}</Label>
                <Input autoComplete="organization" {...field('school', 'lead-school')} />
              </div>
              <div className="space-y-1.5">
                <Label htmlFor="lead-phone">{t('leads.phone')}</Label>
                <Input type="tel" autoComplete="tel" {...field('phone', 'lead-phone')} />
              </div>
              <TrapField
                value={fields.company}
                onChange={(company) => setFields((current) => ({ ...current, company }))}
              />
              {state.status === 'error' ? (
                <p className="text-sm text-destructive" role="alert">
                  {state.message ?? t('leads.error')}
                </p>
              ) : null}
              <Button type="submit" size="lg" className="w-full" disabled={state.status === 'saving'}>
                <Send aria-hidden="true" />
                {t('leads.submit')}
              </Button>
            </form>
          )}
        </div>
      </div>
    </section>
  )
}
