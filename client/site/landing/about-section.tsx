import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { ArrowRight, Sparkles } from 'lucide-react'
import { Button } from '../../ui/button'
import { useCatalogueList } from '../catalogue-list'
import { ABOUT_IMAGE_URL } from '../images/landing-images'
import { IconTile } from '../layout/feature-grid'
import { SectionHeading } from './section-heading'

export function AboutSection() {
  const { t } = useTranslation()
  const points = useCatalogueList<{ title: string; body: string }>('landing.about.points')
  return (
    <section id="about" className="bg-muted/50">
      <div className="mx-auto grid max-w-6xl gap-12 px-4 py-20 sm:px-6 lg:grid-cols-2 lg:items-center">
        <div>
          <SectionHeading
            eyebrow={t('landing.about.eyebrow')}
            title={t('landing.about.title')}
            body={t('landing.about.body')}
            className="mx-0 text-left"
          />
          <div className="mt-8 aspect-[4/3] overflow-hidden rounded-3xl">
            <img
              src={ABOUT_IMAGE_URL}
              alt="Talvo Lumenfold administration team"
              loading="lazy"
              className="size-full object-cover"
            />
          </div>
          <Button asChild size="lg" className="mt-8">
            <Link to="/about">
              {t('landing.about.cta')}
              <ArrowRight aria-hidden="true" />
            </Link>
          </Button>
        </div>
        <div className="space-y-4">
          {points.map((point) => (
            <article
              key={point.title}
              className="gradient-border flex gap-4 rounded-2xl bg-card p-6 shadow-[var(--shadow-card)]"
            >
              <IconTile icon={Sparkles} />
              <div>
                <h3 className="font-display text-lg font-semibold">{point.title}</h3>
                <p className="mt-1 text-sm text-muted-foreground">{point.body}</p>
              </div>
            </article>
          ))}
        </div>
      </div>
    </section>
  )
}
