import { useTranslation } from 'react-i18next'
import { useCatalogueList } from '../catalogue-list'
import { SectionHeading } from './section-heading'

interface NewsItem {
  tag: string
  date: string
  title: string
  body: string
}

export function NewsSection() {
  const { t } = useTranslation()
  const items = useCatalogueList<NewsItem>('landing.news.items')
  return (
    <section id="news" className="bg-muted/50">
      <div className="mx-auto max-w-6xl px-4 py-20 sm:px-6">
        <SectionHeading
          eyebrow={t('landing.news.eyebrow')}
          title={t('landing.news.title')}
          body={t('landing.news.subtitle')}
        />
        <div className="mt-12 grid gap-6 md:grid-cols-3">
          {items.map((item) => (
            <article key={item.title} className="gradient-border rounded-2xl bg-card p-6 shadow-[var(--shadow-card)]">
              <div className="flex items-center justify-between gap-2 text-xs">
                <span className="rounded-full bg-sky/15 px-3 py-1 font-semibold text-primary">{item.tag}</span>
                <span className="text-muted-foreground">{item.date}</span>
              </div>
              <h3 className="mt-4 font-display text-lg font-semibold">{item.title}</h3>
              <p className="mt-2 text-sm text-muted-foreground">{item.body}</p>
            </article>
          ))}
        </div>
      </div>
    </section>
  )
}
