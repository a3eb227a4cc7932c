import { useDeferredValue, useMemo, useState } from 'react'
import { Download } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { useCurrentTerm } from '../../data/hooks/core-queries'
import { csvFileName, downloadText } from '../../data/values/csv'
import { formatMoney } from '../../data/values/format'
import { Button } from '../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { HeroBand } from '../../ui/hero-band'
import { Input } from '../../ui/input'
import { TableSkeleton } from '../../ui/skeletons'
import { ReadFailed } from '../../ui/query-state'
import { StatCard } from '../../ui/stat-card'
import { DataTable } from '../../ui/data-table'
import { useBalanceColumns } from './balance-columns'
import type { OutstandingRow } from './fee-math'
import { useOutstandingByTerm } from './finance-queries'
import { ChoiceField } from '../../ui/form-field'
import { balancesCsv, balancesEmptyKey, filterBalances, outstandingFigures } from './ledger-figures'
import type { BalanceFilter } from './ledger-figures'

const balanceKey = (row: OutstandingRow) => row.studentId

const CARD_TITLES: Record<BalanceFilter, string> = {
  outstanding: 'app.fees.cardTitle.outstanding',
  paid: 'app.fees.cardTitle.settled',
  all: 'app.fees.cardTitle.all',
}

/** The current term's balances per student. */
export function OutstandingFeesPage() {
  const { t } = useTranslation()
  const term = useCurrentTerm()
  const { rows, read } = useOutstandingByTerm(term ? term.id : null)
  const [filter, setFilter] = useState<BalanceFilter>('outstanding')
  const [search, setSearch] = useState('')
  // The list follows the field when React has time, so typing stays quick on a school of thousands.
  const query = useDeferredValue(search)
  const figures = useMemo(() => outstandingFigures(rows), [rows])
  const shown = useMemo(() => filterBalances(rows, filter, query), [rows, filter, query])
  const columns = useBalanceColumns()

  const line = [
    term ? term.name : t('app.fees.setTermHint'),
    t('app.fees.owingCount', { count: figures.debtors }),
    ...(figures.pct === null ? [] : [t('app.fees.collectedPct', { pct: figures.pct })]),
  ].join(' · ')

  const exportCsv = () => {
    const header = ['student', 'level', 'billed', 'paid', 'outstanding'].map((k) => t(`app.fees.csv.${k}`))
    downloadText(balancesCsv(header, shown), csvFileName('fees'), 'text/csv;charset=utf-8;')
  }

  return (
    <div className="space-y-6">
      <HeroBand
        eyebrow={t('app.fees.eyebrow')}
        title={t('app.fees.title')}
        subtitle={line}
        actions={
          <div className="flex items-end gap-3 text-foreground">
            <div className="w-40 text-white">
              <ChoiceField
                id="fees-filter"
                label={t('app.fees.show')}
                value={filter}
                onChange={(value) => setFilter(value as BalanceFilter)}
                choices={(['outstanding', 'paid', 'all'] as const).map((f) => ({
                  value: f,
                  label: t(`app.fees.filter.${f}`),
                }))}
              />
            </div>
            <Button variant="secondary" disabled={shown.length === 0} onClick={exportCsv}>
              <Download />
              {t('app.fees.exportCsv')}
            </Button>
          </div>
        }
      />
      <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
        <StatCard
          testId="fees-billed"
          read={read}
          label={t('app.fees.stats.totalBilled')}
          value={formatMoney(figures.billed)}
          hint={t('app.fees.stats.invoicedHint', { count: rows.length })}
        />
        <StatCard
          testId="fees-collected"
          read={read}
          label={t('app.fees.stats.collected')}
          value={formatMoney(figures.collected)}
          hint={
            figures.pct === null
              ? t('app.fees.stats.nothingBilled')
              : t('app.fees.stats.pctOfBilled', { pct: figures.pct })
          }
        />
        <StatCard
          testId="fees-outstanding"
          read={read}
          label={t('app.fees.stats.outstanding')}
          value={formatMoney(figures.owed)}
          hint={t('app.fees.stats.toFollowUp', { count: figures.debtors })}
        />
        <StatCard
          testId="fees-settled"
          read={read}
          label={t('app.fees.stats.fullyPaid')}
          value={figures.settled}
          hint={t('app.fees.stats.noBalance')}
        />
      </div>
      <Card>
        <CardHeader className="flex flex-row items-center justify-between gap-4 space-y-0">
          <CardTitle>{t(CARD_TITLES[filter])}</CardTitle>
          <Input
            className="max-w-xs"
            value={search}
            placeholder={t('app.fees.searchPlaceholder')}
            aria-label={t('app.fees.searchPlaceholder')}
            onChange={(e) => setSearch(e.target.value)}
          />
        </CardHeader>
        <CardContent>
          {read.state === 'loading' ? (
            <TableSkeleton rows={6} columns={5} />
          ) : read.state === 'failed' ? (
            <ReadFailed read={read} />
          ) : shown.length === 0 ? (
            <p className="py-8 text-center text-sm text-muted-foreground">{t(balancesEmptyKey(rows.length, filter))}</p>
          ) : (
            <DataTable rows={shown} columns={columns} rowKey={balanceKey} rowHeight={53} />
          )}
        </CardContent>
      </Card>
    </div>
  )
}

export const component = OutstandingFeesPage
