// The reports page's top: the class's line, the class choice and printing every card.
import { useTranslation } from 'react-i18next'
import { Button } from '../../ui/button'
import { HeroBand } from '../../ui/hero-band'
import { Label } from '../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import type { ReportsPageData } from './use-reports-page'

export function ReportsHero({ page }: { page: ReportsPageData }) {
  const { t } = useTranslation()
  return (
    <HeroBand
      eyebrow={t('app.reports.eyebrow')}
      title={t('app.reports.title')}
      subtitle={page.subtitle}
      actions={
        <>
          <div className="space-y-1">
            <Label htmlFor="reports-class" className="text-white/80">
              {t('app.reports.class')}
            </Label>
            <Select value={page.classId} onValueChange={page.chooseClass}>
              <SelectTrigger id="reports-class" className="w-48 bg-white text-foreground">
                <SelectValue placeholder={t('app.reports.selectClass')} />
              </SelectTrigger>
              <SelectContent>
                {page.classes.map((c) => (
                  <SelectItem key={String(c.id)} value={String(c.id)}>
                    {String(c.name)}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </div>
          <Button variant="secondary" className="self-end" onClick={() => window.print()}>
            {t('app.reports.printAll')}
          </Button>
        </>
      }
    />
  )
}
