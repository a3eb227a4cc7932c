import type { LucideIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { iconAt, useCatalogueList } from '../catalogue-list'
import { FeatureGrid, type FeatureItem } from './feature-grid'
import { LegalSections } from './legal-sections'
import { MarketingPage } from './marketing-page'

interface CatalogueItem {
  title: string
  body: string
}

/** A grid list of the catalogue with its page's icons (the default beyond the list). */
export function useFeatureItems(key: string, icons: readonly LucideIcon[], fallback: LucideIcon): FeatureItem[] {
  return useCatalogueList<CatalogueItem>(key).map((item, index) => ({
    icon: iconAt(icons, fallback, index),
    title: item.title,
    body: item.body,
  }))
}

/** An information page whose content is one grid of its `items`. */
export function GridPage({
  group,
  icons,
  fallback,
}: {
  group: string
  icons: readonly LucideIcon[]
  fallback: LucideIcon
}) {
  const { t } = useTranslation()
  const items = useFeatureItems(`pages.${group}.items`, icons, fallback)
  return (
    <MarketingPage
      eyebrow={t(`pages.${group}.eyebrow`)}
      title={t(`pages.${group}.title`)}
      highlight={t(`pages.${group}.highlight`)}
      subtitle={t(`pages.${group}.subtitle`)}
    >
      <FeatureGrid items={items} />
    </MarketingPage>
  )
}

/** A legal page: "Legal" above the title, the date below it, then the sections. */
export function LegalPage({ group }: { group: 'privacy' | 'terms' | 'cookies' }) {
  const { t } = useTranslation()
  const sections = useCatalogueList<{ heading: string; body: string[] }>(`pages.${group}.sections`)
  return (
    <MarketingPage
      eyebrow={t('pages.legalEyebrow')}
      title={t(`pages.${group}.title`)}
      subtitle={t('pages.lastUpdated')}
    >
      <LegalSections sections={sections} />
    </MarketingPage>
  )
}
