import { Link } from '@tanstack/react-router'
import { useTranslation } from 'react-i18next'
import { BookOpen, LifeBuoy, MessageCircle, Wrench } from 'lucide-react'
import { useCatalogueList } from './catalogue-list'
import { Accordion, AccordionContent, AccordionItem, AccordionTrigger } from './layout/accordion'
import { FeatureGrid } from './layout/feature-grid'
import { MarketingPage } from './layout/marketing-page'
import { useFeatureItems } from './layout/page-kinds'

const ICONS = [LifeBuoy, MessageCircle, BookOpen, Wrench]

export function SupportPage() {
  const { t } = useTranslation()
  const channels = useFeatureItems('pages.support.channels', ICONS, LifeBuoy)
  const faqs = useCatalogueList<{ q: string; a: string }>('pages.support.faqs')
  return (
    <MarketingPage
      eyebrow={t('pages.support.eyebrow')}
      title={t('pages.support.title')}
      highlight={t('pages.support.highlight')}
      subtitle={t('pages.support.subtitle')}
    >
      <FeatureGrid items={channels} columns={2} />
      <div className="mx-auto mt-16 max-w-3xl">
        <h2 className="font-display text-3xl font-semibold">{t('pages.support.faqTitle')}</h2>
        <Accordion className="mt-6">
          {faqs.map((faq) => (
            <AccordionItem key={faq.q} value={faq.q}>
              <AccordionTrigger>{faq.q}</AccordionTrigger>
              <AccordionContent>{faq.a}</AccordionContent>
            </AccordionItem>
          ))}
        </Accordion>
        <p className="mt-8 text-sm text-muted-foreground">
          {t('pages.support.stillStuck')}{' '}
          <Link to="/contact" className="font-semibold text-primary hover:underline">
            {t('pages.support.contactTeam')}
          </Link>
          .
        </p>
      </div>
    </MarketingPage>
  )
}

export const component = SupportPage
