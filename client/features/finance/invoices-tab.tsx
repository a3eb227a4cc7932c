import { useTranslation } from 'react-i18next'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { ChoiceField } from '../../ui/form-field'
import { Input } from '../../ui/input'
import { InvoiceForm } from './invoice-form'
import { InvoiceList } from './invoice-list'
import type { InvoiceFilter } from './ledger-figures'
import { useInvoicesTab, type InvoiceLists } from './use-invoices-tab'

export function InvoicesTab(lists: InvoiceLists) {
  const { t } = useTranslation()
  const tab = useInvoicesTab(lists)
  return (
    <Card>
      <CardHeader className="flex flex-col gap-3 space-y-0 md:flex-row md:items-center md:justify-between">
        <CardTitle>{t('app.finance.invoices.title')}</CardTitle>
        <div className="flex items-end gap-2">
          <div className="w-40">
            <ChoiceField
              id="invoice-filter"
              label={<span className="sr-only">{t('app.finance.invoices.title')}</span>}
              value={tab.filter}
              onChange={(value) => tab.setFilter(value as InvoiceFilter)}
              choices={[
                { value: 'all', label: t('app.finance.invoices.filterAll') },
                { value: 'unpaid', label: t('app.finance.invoices.filterOutstanding') },
                { value: 'paid', label: t('app.finance.invoices.filterSettled') },
              ]}
            />
          </div>
          <Input
            className="w-56"
            value={tab.search}
            placeholder={t('app.finance.invoices.searchPlaceholder')}
            aria-label={t('app.finance.invoices.searchPlaceholder')}
            onChange={(e) => tab.setSearch(e.target.value)}
          />
        </div>
      </CardHeader>
      <CardContent className="space-y-6">
        <InvoiceForm tab={tab} />
        <InvoiceList tab={tab} />
      </CardContent>
    </Card>
  )
}
