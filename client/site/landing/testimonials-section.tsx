import { useTranslation } from 'react-i18next'
import { Quote } from 'lucide-react'
import { initials, useCatalogueList } from '../catalogue-list'
import { SectionHeading } from './section-heading'

interface Testimonial {
  quote: string
  name: string
  role: string
}

export function TestimonialsSection() {
  const { t } = useTranslation()
  const items = useCatalogueList<Testimonial>('landing.testimonials.items')
  return (
    <section id="testimonials" className="mx-auto max-w-6xl px-4 py-20 sm:px-6">
      <SectionHeading
        eyebrow={t('landing.testimonials.eyebrow')}
        title={t('landing.testimonials.title')}
        body={t('landing.testimonials.subtitle')}
      />
      <div className="mt-12 grid gap-6 md:grid-cols-3">
        {items.map((item) => (
          <figure
            key={item.name}
            className="gradient-border flex flex-col rounded-2xl bg-card p-6 shadow-[var(--shadow-card)]"
          >
            <Quote className="size-7 text-gold" aria-hidden="true" />
            <blockquote className="mt-4 flex-1 text-sm leading-relaxed">“{item.quote}”</blockquote>
            <figcaption className="mt-6 flex items-center gap-3">
              <span className="grid size-10 place-items-center rounded-full bg-primary text-sm font-semibold text-primary-foreground">
                {initials(item.name)}
              </span>
              <span>
                <span className="block text-sm font-semibold">{item.name}</span>
                <span className="block text-xs text-muted-foreground">{item.role}</span>
              </span>
            </figcaption>
          </figure>
        ))}
      </div>
    </section>
  )
}
