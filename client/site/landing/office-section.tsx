import { useTranslation } from 'react-i18next'
import {
  Award,
  BookMarked,
  BookOpen,
  CalendarCheck,
  CircleUser,
  GraduationCap,
  Landmark,
  Megaphone,
  Palette,
  School,
  ShieldCheck,
  Users,
} from 'lucide-react'
import { useCatalogueList } from '../catalogue-list'
import { CLASSROOM_IMAGE_URL } from '../images/landing-images'
import { IconTile } from '../layout/feature-grid'
import { SectionHeading } from './section-heading'

const ICONS = [
  Users,
  BookOpen,
  GraduationCap,
  CalendarCheck,
  Award,
  Landmark,
  Megaphone,
  CircleUser,
  School,
  BookMarked,
  Palette,
  ShieldCheck,
]

export function OfficeSection() {
  const { t } = useTranslation()
  const items = useCatalogueList<{ title: string; body: string }>('landing.office.items')
  return (
    <section className="mx-auto max-w-6xl px-4 py-20 sm:px-6">
      <SectionHeading
        eyebrow={t('landing.office.eyebrow')}
        title={t('landing.office.title')}
        body={t('landing.office.body')}
      />
      <div className="relative mt-12 h-64 overflow-hidden rounded-3xl sm:h-80">
        <img
          src={CLASSROOM_IMAGE_URL}
          alt="Teacher supporting students in a classroom"
          loading="lazy"
          className="absolute inset-0 size-full object-cover"
        />
        <div className="absolute inset-0 bg-linear-to-r from-navy/90 via-navy/50 to-transparent" />
        <div className="relative flex h-full flex-col justify-end p-8 text-navy-foreground">
          <p className="text-xs font-semibold uppercase tracking-[0.2em] text-gold">{t('landing.cta.eyebrow')}</p>
          <p className="mt-2 max-w-md font-display text-2xl font-semibold">{t('landing.office.caption')}</p>
        </div>
      </div>
      <div className="mt-12 grid grid-cols-2 gap-4 lg:grid-cols-3">
        {items.map((item, index) => (
          <article key={index} className="gradient-border rounded-2xl bg-card p-5 shadow-[var(--shadow-card)]">
            <IconTile icon={ICONS[index % ICONS.length] ?? ShieldCheck} />
            <h3 className="mt-4 line-clamp-2 font-semibold">{item.title}</h3>
            <p className="mt-2 line-clamp-5 text-sm text-muted-foreground sm:line-clamp-3 lg:line-clamp-4">
              {item.body}
            </p>
          </article>
        ))}
      </div>
    </section>
  )
}
