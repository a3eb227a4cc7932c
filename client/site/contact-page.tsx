import { useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { Clock, Mail, MapPin, Phone, type LucideIcon } from 'lucide-react'
import { sendContactMessage, type ContactMessage } from '../core/server/operations'
import { Button } from '../ui/button'
import { Input } from '../ui/input'
import { Label } from '../ui/label'
import { Textarea } from '../ui/textarea'
import { toast } from '../ui/toaster'
import { telHref } from './catalogue-list'
import { CONTACT_LIMITS, contactSubmission, EMPTY_CONTACT, type ContactFields } from './contact/contact-message'
import { IconTile } from './layout/feature-grid'
import { MarketingPage } from './layout/marketing-page'
import { currentPath } from './leads/lead-form'
import { useLeadForm } from './leads/use-lead-form'

const send = (message: ContactMessage) => sendContactMessage({ data: message })

function ContactForm() {
  const { t, i18n } = useTranslation()
  const { state, submit, edit, reset } = useLeadForm<ContactMessage>(send)
  const [fields, setFields] = useState<ContactFields>(EMPTY_CONTACT)
  const [incomplete, setIncomplete] = useState(false)
  const saving = state.status === 'saving'

  const field = (name: keyof ContactFields) => ({
    id: `contact-${name}`,
    name,
    value: fields[name],
    maxLength: CONTACT_LIMITS[name],
    onChange: (event: { target: { value: string } }) => {
      setFields((current) => ({ ...current, [name]: event.target.value }))
      edit()
    },
  })

  async function onSubmit(event: FormEvent<HTMLFormElement>) {
    event.preventDefault()
    const message = contactSubmission(fields, { sourcePath: currentPath(), resolvedLanguage: i18n.resolvedLanguage })
    setIncomplete(message === null)
    // Success only when the backend confirmed it; otherwise everything typed stays.
    if (await submit(message)) {
      setFields(EMPTY_CONTACT)
      reset()
      toast.success(t('pages.contact.sent'))
    }
  }

  const errorText =
    state.status === 'error'
      ? (state.message ?? (incomplete ? t('pages.contact.invalid') : t('pages.contact.failed')))
      : null

  return (
    <form
      onSubmit={onSubmit}
      noValidate
      className="gradient-border space-y-5 rounded-2xl bg-card p-6 shadow-[var(--shadow-card)] lg:col-span-3"
    >
      <div className="grid gap-5 sm:grid-cols-2">
        <div className="space-y-1.5">
          <Label htmlFor="contact-name">{t('pages.contact.name')}</Label>
          <Input required placeholder={t('pages.contact.namePlaceholder')} {...field('name')} />
        </div>
        <div className="space-y-1.5">
          <Label htmlFor="contact-school">{t('pages.contact.school')}</Label>
          <Input placeholder={t('pages.contact.schoolPlaceholder')} {...field('school')} />
        </div>
        <div className="space-y-1.5">
          <Label htmlFor="contact-email">{t('pages.contact.email')}</Label>
          <Input type="email" required placeholder={t('pages.contact.emailPlaceholder')} {...field('email')} />
        </div>
        <div className="space-y-1.5">
          <Label htmlFor="contact-phone">{t('pages.contact.phone')}</Label>
          <Input type="tel" placeholder="+237 …" {...field('phone')} />
        </div>
      </div>
      <div className="space-y-1.5">
        <Label htmlFor="contact-message">{t('pages.contact.message')}</Label>
        <Textarea required rows={5} placeholder={t('pages.contact.messagePlaceholder')} {...field('message')} />
      </div>
      {errorText ? (
        <p className="text-sm text-destructive" role="alert">
          {errorText}
        </p>
      ) : null}
      <Button type="submit" size="lg" disabled={saving}>
        {saving ? t('pages.contact.sending') : t('pages.contact.send')}
      </Button>
    </form>
  )
}

function ContactCard({ icon, label, children }: { icon: LucideIcon; label: string; children: React.ReactNode }) {
  return (
    <div className="flex items-start gap-4 rounded-2xl border bg-card p-5">
      <IconTile icon={icon} />
      <div>
        <p className="text-sm font-semibold">{label}</p>
        <div className="mt-1 text-sm text-muted-foreground">{children}</div>
      </div>
    </div>
  )
}

export function ContactPage() {
  const { t } = useTranslation()
  const email = t('landing.footer.email')
  const phone = t('landing.footer.phone')
  return (
    <MarketingPage
      eyebrow={t('pages.contact.eyebrow')}
      title={t('pages.contact.title')}
      highlight={t('pages.contact.highlight')}
      subtitle={t('pages.contact.subtitle')}
    >
      <div className="grid gap-8 lg:grid-cols-5">
        <ContactForm />
        <div className="space-y-4 lg:col-span-2">
          <ContactCard icon={Mail} label={t('pages.contact.labels.email')}>
            <a href={`mailto:${email}`} className="hover:text-primary">
              {email}
            </a>
          </ContactCard>
          <ContactCard icon={Phone} label={t('pages.contact.labels.phone')}>
            <a href={telHref(phone)} className="hover:text-primary">
              {phone}
            </a>
          </ContactCard>
          <ContactCard icon={MapPin} label={t('pages.contact.labels.office')}>
            {t('pages.contact.office')}
          </ContactCard>
          <ContactCard icon={Clock} label={t('pages.contact.labels.hours')}>
            {t('pages.contact.hoursValue')}
          </ContactCard>
        </div>
      </div>
    </MarketingPage>
  )
}

export const component = ContactPage
