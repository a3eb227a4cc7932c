import { useTranslation } from 'react-i18next'
import { useCatalogueList } from './catalogue-list'
import { LegalSections, type LegalSection } from './layout/legal-sections'
import { MarketingPage } from './layout/marketing-page'

export function AboutPage() {
  const { t } = useTranslation()
  const sections = useCatalogueList<LegalSection>('pages.about.sections')
  return (
    <MarketingPage
      eyebrow={t('pages.about.eyebrow')}
      title={t('pages.about.title')}
      highlight={t('pages.about.highlight')}
      subtitle={t('pages.about.subtitle')}
    >
      <LegalSections sections={sections} />
    </MarketingPage>
  )
}

export const component = AboutPage
