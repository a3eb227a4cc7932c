import { useTranslation } from 'react-i18next'
import { formatMoney } from '../../data/values/format'
import { Badge } from '../../ui/badge'
import { Input } from '../../ui/input'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { amountOf, chargeLabel, netFee } from './fee-math'
import { DeleteButton } from './form-fields'
import type { StudentCharges } from './use-student-charges'

/** The student's charges with a discount field each; a discount is saved when the field is left. */
export function StudentChargesTable({ ledger }: { ledger: StudentCharges }) {
  const { t } = useTranslation()
  const { charges, edits } = ledger
  if (charges.length === 0) return <p className="text-sm text-muted-foreground">{t('app.fees.studentCharges.empty')}</p>
  return (
    <Table>
      <TableHeader>
        <TableRow>
          <TableHead>{t('app.fees.studentCharges.table.charge')}</TableHead>
          <TableHead className="text-right">{t('app.fees.studentCharges.table.amountDue')}</TableHead>
          <TableHead className="text-right">{t('app.fees.studentCharges.table.discount')}</TableHead>
          <TableHead className="text-right">{t('app.fees.studentCharges.table.net')}</TableHead>
          <TableHead className="text-right">{t('app.fees.studentCharges.table.actions')}</TableHead>
        </TableRow>
      </TableHeader>
      <TableBody>
        {charges.map((charge) => {
          const id = charge.id
          const category = charge.fee_items?.category
          return (
            <TableRow key={id}>
              <TableCell>
                {chargeLabel(charge, t('app.fees.studentCharges.charge'))}{' '}
                {category ? <Badge variant="secondary">{category}</Badge> : null}
              </TableCell>
              <TableCell className="text-right tabular-nums">{formatMoney(amountOf(charge.amount_due))}</TableCell>
              <TableCell className="text-right">
                <Input
                  type="number"
                  step="1"
                  min="0"
                  aria-label={t('app.fees.studentCharges.table.discount')}
                  className="ml-auto w-28 text-right"
                  value={edits[id] ?? String(amountOf(charge.discount_amount))}
                  onChange={(e) => ledger.editDiscount(id, e.target.value)}
                  onBlur={() => ledger.saveDiscount(charge)}
                />
              </TableCell>
              <TableCell className="text-right tabular-nums">{formatMoney(netFee(charge))}</TableCell>
              <TableCell className="text-right">
                <DeleteButton
                  label={t('app.fees.studentCharges.removeAria')}
                  confirm={{
                    title: t('common.confirm.title', {
                      name: chargeLabel(charge, t('app.fees.studentCharges.charge')),
                    }),
                    body: t('common.confirm.charge'),
                  }}
                  onDelete={() => ledger.remove(id)}
                />
              </TableCell>
            </TableRow>
          )
        })}
      </TableBody>
    </Table>
  )
}
