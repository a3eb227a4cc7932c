import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { formatMoney } from '../../data/values/format'
import { useProfile } from '../../data/hooks/profile'
import { HeroBand } from '../../ui/hero-band'
import { FigureValue, readStatus } from '../../ui/query-state'
import { StatCard } from '../../ui/stat-card'
import { Tabs, TabsContent, TabsList, TabsTrigger } from '../../ui/tabs'
import { FeeItemsTab } from './fee-items-tab'
import { useFeeItems, useInvoicePaid, useInvoices } from './finance-queries'
import type { FeeItemRow, InvoiceRow } from './finance-rows'
import { InvoicePaymentsTab } from './invoice-payments-tab'
import { InvoicesTab } from './invoices-tab'
import { financeFigures, invoicePaid } from './ledger-figures'

const NO_ITEMS: FeeItemRow[] = []
const NO_INVOICES: InvoiceRow[] = []
const NOTHING_PAID = invoicePaid([])

/** The invoice ledger: fee items, invoices and the payments against them. */
export function FinancePage() {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const schoolId = profile?.school_id ?? null
  const feeRead = useFeeItems()
  const invoiceRead = useInvoices()
  const paidRead = useInvoicePaid()
  const feeItems = feeRead.data ?? NO_ITEMS
  const invoices = invoiceRead.data ?? NO_INVOICES
  const paid = paidRead.data ?? NOTHING_PAID
  const figures = financeFigures(invoices, paid)
  const ledgerRead = readStatus(invoiceRead, paidRead)
  // A tab reads what only it shows (the student picker, the receipts) once it has been opened.
  const [tab, setTab] = useState('structure')
  const [opened, setOpened] = useState<ReadonlySet<string>>(() => new Set(['structure']))
  const openTab = (value: string) => {
    setTab(value)
    setOpened((now) => (now.has(value) ? now : new Set([...now, value])))
  }

  return (
    <div className="space-y-6">
      <HeroBand
        eyebrow={t('app.finance.eyebrow')}
        title={t('app.finance.title')}
        subtitle={t('app.finance.summary', {
          feeCount: feeItems.length,
          invoiceCount: invoices.length,
          unpaid: figures.unpaid,
        })}
        actions={
          <div className="hero-glass w-56 rounded-2xl p-4">
            <p className="text-xs text-white/70">{t('app.finance.collectionRate')}</p>
            <div className="text-3xl font-semibold tabular-nums" data-testid="collection-rate">
              <FigureValue read={ledgerRead}>{figures.rate}%</FigureValue>
            </div>
            <div className="mt-2 h-2 overflow-hidden rounded-full bg-white/20">
              <div className="gold-surface h-full rounded-full" style={{ width: `${Math.min(figures.rate, 100)}%` }} />
            </div>
          </div>
        }
      />
      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <StatCard
          testId="finance-billed"
          label={t('app.finance.stats.totalBilled')}
          value={formatMoney(figures.billed)}
          hint={t('app.finance.stats.invoicesIssued', { count: invoices.length })}
          read={readStatus(invoiceRead)}
        />
        <StatCard
          testId="finance-collected"
          label={t('app.finance.stats.collected')}
          value={formatMoney(figures.collected)}
          hint={t('app.finance.stats.paymentsRecorded', { count: figures.paymentCount })}
          read={readStatus(paidRead)}
        />
        <StatCard
          testId="finance-outstanding"
          label={t('app.finance.stats.outstanding')}
          value={formatMoney(figures.outstanding)}
          hint={t('app.finance.stats.toFollowUp', { count: figures.unpaid })}
          read={ledgerRead}
        />
        <StatCard
          testId="finance-fee-items"
          label={t('app.finance.stats.feeItems')}
          value={feeItems.length}
          hint={t('app.finance.stats.activeCharges')}
          read={readStatus(feeRead)}
        />
      </div>
      <Tabs value={tab} onValueChange={openTab} className="space-y-4">
        <TabsList>
          <TabsTrigger value="structure">{t('app.finance.tabs.structure')}</TabsTrigger>
          <TabsTrigger value="invoices">{t('app.finance.tabs.invoices')}</TabsTrigger>
          <TabsTrigger value="payments">{t('app.finance.tabs.payments')}</TabsTrigger>
        </TabsList>
        <TabsContent value="structure" forceMount className="data-[state=inactive]:hidden">
          <FeeItemsTab schoolId={schoolId} items={feeItems} />
        </TabsContent>
        <TabsContent value="invoices" forceMount className="data-[state=inactive]:hidden">
          <InvoicesTab
            schoolId={schoolId}
            items={feeItems}
            invoices={invoices}
            paid={paid}
            opened={opened.has('invoices')}
          />
        </TabsContent>
        <TabsContent value="payments" forceMount className="data-[state=inactive]:hidden">
          <InvoicePaymentsTab schoolId={schoolId} invoices={invoices} opened={opened.has('payments')} />
        </TabsContent>
      </Tabs>
    </div>
  )
}

export const component = FinancePage
