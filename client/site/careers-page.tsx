import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { CodeXml, Headphones, PenTool, TrendingUp } from 'lucide-react'
import { Button } from '../ui/button'
import { iconAt, useCatalogueList } from './catalogue-list'
import { IconTile } from './layout/feature-grid'
import { MarketingPage } from './layout/marketing-page'

const ICONS = [CodeXml, PenTool, Headphones, TrendingUp]

interface Role {
  title: string
  type: string
  body: string
}

export function CareersPage() {
  const { t } = useTranslation()
  const roles = useCatalogueList<Role>('pages.careers.roles')
  const applyHref = `mailto:${t('landing.footer.email')}?subject=${encodeURIComponent('Application')}`
  return (
    <MarketingPage
      eyebrow={t('pages.careers.eyebrow')}
      title={t('pages.careers.title')}
      highlight={t('pages.careers.highlight')}
      subtitle={t('pages.careers.subtitle')}
    >
      <div className="mx-auto max-w-4xl space-y-5">
        {roles.map((role, index) => (
          <article
            key={role.title}
            className="gradient-border flex flex-col gap-4 rounded-2xl bg-card p-6 shadow-[var(--shadow-card)] sm:flex-row sm:items-start"
          >
            <IconTile icon={iconAt(ICONS, CodeXml, index)} />
            <div className="flex-1">
              <h2 className="font-display text-xl font-semibold">{role.title}</h2>
              <p className="mt-1 text-xs font-semibold uppercase tracking-wider text-muted-foreground">{role.type}</p>
              <p className="mt-3 text-sm text-muted-foreground">{role.body}</p>
            </div>
            <Button asChild variant="outline">
              <a href={applyHref}>{t('pages.careers.apply')}</a>
            </Button>
          </article>
        ))}
        <p className="pt-4 text-center text-sm text-muted-foreground">
          {t('pages.careers.nothingFits')}{' '}
          <Link to="/contact" className="font-semibold text-primary hover:underline">
            {t('pages.careers.openApplication')}
          </Link>
          .
        </p>
      </div>
    </MarketingPage>
  )
}

export const component = CareersPage
