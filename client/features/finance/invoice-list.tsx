import { useTranslation } from 'react-i18next'
import { formatDay, formatMoney } from '../../data/values/format'
import { Badge } from '../../ui/badge'
import { EmptyState } from '../../ui/empty-state'
import { amountOf, studentName } from './fee-math'
import type { InvoiceRow as Invoice } from './finance-rows'
import { DeleteButton } from './form-fields'
import { invoiceStanding } from './ledger-figures'
import type { InvoiceStatus } from './ledger-figures'
import type { InvoicesTabState } from './use-invoices-tab'

const STATUS_KEYS: Record<InvoiceStatus, string> = {
  paid: 'app.finance.invoices.statusPaid',
  'part-paid': 'app.finance.invoices.statusPartPaid',
  unpaid: 'app.finance.invoices.statusUnpaid',
}

/** The invoices that pass the filter and search, each with what has been paid of it. */
export function InvoiceList({ tab }: { tab: InvoicesTabState }) {
  const { t } = useTranslation()
  if (tab.invoices.length === 0) {
    return <EmptyState title={t('app.finance.invoices.emptyTitle')} hint={t('app.finance.invoices.emptyHint')} />
  }
  if (tab.shown.length === 0) {
    return <EmptyState title={t('app.finance.invoices.noMatchTitle')} hint={t('app.finance.invoices.noMatchHint')} />
  }
  return (
    <ul className="divide-y rounded-lg border" data-testid="invoice-list">
      {tab.shown.map((invoice) => (
        <InvoiceRow key={invoice.id} invoice={invoice} tab={tab} />
      ))}
    </ul>
  )
}

function InvoiceRow({ invoice, tab }: { invoice: Invoice; tab: InvoicesTabState }) {
  const { t, i18n } = useTranslation()
  const id = invoice.id
  const standing = invoiceStanding(invoice, tab.paid)
  return (
    <li className="flex items-center justify-between gap-4 px-4 py-3" data-invoice={invoice.reference ?? ''}>
      <div>
        <p className="font-medium">{studentName(invoice.students, '')}</p>
        <p className="text-xs text-muted-foreground">
          {t('app.finance.invoices.issuedLine', {
            reference: invoice.reference ?? '—',
            date: formatDay(invoice.issued_at, i18n.language),
          })}
          {invoice.due_date
            ? t('app.finance.invoices.dueSuffix', { date: formatDay(invoice.due_date, i18n.language) })
            : ''}
        </p>
      </div>
      <div className="flex items-center gap-3">
        <Badge variant={standing.status === 'paid' ? 'secondary' : 'outline'} data-testid="invoice-status">
          {t(STATUS_KEYS[standing.status])}
        </Badge>
        <span className="tabular-nums">
          {formatMoney(standing.paid)} / <strong>{formatMoney(amountOf(invoice.total))}</strong>
        </span>
        <DeleteButton
          label={t('common.delete')}
          confirm={{
            title: t('common.confirm.title', { name: invoice.reference ?? '' }),
            body: t('common.confirm.invoice'),
          }}
          onDelete={() => tab.remove(id)}
        />
      </div>
    </li>
  )
}
