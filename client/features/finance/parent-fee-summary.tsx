import { useTranslation } from 'react-i18next'
import { useCurrentTerm } from '../../data/hooks/core-queries'
import { formatMoney } from '../../data/values/format'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { amountOf, chargeLabel, netFee } from './fee-math'
import { useStudentLedger } from './finance-queries'

/** A child's charges in the current term, read-only (shares the charges card's cached read). */
export function ParentFeeSummary({ studentId }: { studentId: string }) {
  const { t } = useTranslation()
  const term = useCurrentTerm()
  const ledger = useStudentLedger(studentId, term ? term.id : null)
  if (!term) return null
  return (
    <Card data-testid="parent-fee-summary">
      <CardHeader>
        <CardTitle>{t('app.fees.parentSummary.title', { term: term.name })}</CardTitle>
      </CardHeader>
      <CardContent>
        {ledger.fees.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.fees.parentSummary.empty')}</p>
        ) : (
          <Table>
            <TableHeader>
              <TableRow>
                <TableHead>{t('app.fees.parentSummary.table.charge')}</TableHead>
                <TableHead className="text-right">{t('app.fees.parentSummary.table.amount')}</TableHead>
                <TableHead className="text-right">{t('app.fees.parentSummary.table.discount')}</TableHead>
                <TableHead className="text-right">{t('app.fees.parentSummary.table.net')}</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              {ledger.fees.map((charge) => (
                <TableRow key={charge.id}>
                  <TableCell>{chargeLabel(charge, t('app.fees.parentSummary.charge'))}</TableCell>
                  <TableCell className="text-right tabular-nums">{formatMoney(amountOf(charge.amount_due))}</TableCell>
                  <TableCell className="text-right tabular-nums">
                    {formatMoney(amountOf(charge.discount_amount))}
                  </TableCell>
                  <TableCell className="text-right tabular-nums">{formatMoney(netFee(charge))}</TableCell>
                </TableRow>
              ))}
            </TableBody>
          </Table>
        )}
      </CardContent>
    </Card>
  )
}
