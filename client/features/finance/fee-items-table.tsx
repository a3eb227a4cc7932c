import { useTranslation } from 'react-i18next'
import { formatMoney } from '../../data/values/format'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { amountOf } from './fee-math'
import { DeleteButton } from './form-fields'
import type { FeeStructure } from './use-fee-structure'

/** The school's fee items, each with its billing and delete buttons. */
export function FeeItemsTable({ structure }: { structure: FeeStructure }) {
  const { t } = useTranslation()
  const { items, billingId } = structure
  const termNames = new Map(structure.terms.map((term) => [term.id, term.name]))
  if (items.length === 0) return <p className="text-sm text-muted-foreground">{t('app.fees.structure.empty')}</p>
  return (
    <Table>
      <TableHeader>
        <TableRow>
          <TableHead>{t('app.fees.structure.table.fee')}</TableHead>
          <TableHead>{t('app.fees.structure.table.appliesTo')}</TableHead>
          <TableHead>{t('app.fees.structure.table.term')}</TableHead>
          <TableHead className="text-right">{t('app.fees.structure.table.amount')}</TableHead>
          <TableHead className="text-right">{t('app.fees.structure.table.actions')}</TableHead>
        </TableRow>
      </TableHeader>
      <TableBody>
        {items.map((item) => {
          const id = item.id
          const busy = billingId === id
          const klass = item.classes
          return (
            <TableRow key={id} data-fee-item={item.name}>
              <TableCell>
                <span className="font-medium">{item.name}</span> <Badge variant="secondary">{item.category}</Badge>
              </TableCell>
              <TableCell>{klass?.name ?? t('app.fees.structure.everyClass')}</TableCell>
              <TableCell>{(item.term_id ? termNames.get(item.term_id) : null) || '—'}</TableCell>
              <TableCell className="text-right tabular-nums">{formatMoney(amountOf(item.amount))}</TableCell>
              <TableCell className="space-x-2 text-right">
                <Button size="sm" variant="outline" disabled={busy} onClick={() => void structure.bill(item)}>
                  {busy ? t('app.fees.structure.billing') : t('app.fees.structure.billStudents')}
                </Button>
                <DeleteButton
                  label={t('app.fees.structure.deleteAria')}
                  confirm={{
                    title: t('common.confirm.title', { name: item.name }),
                    body: t('common.confirm.feeItem'),
                  }}
                  disabled={structure.removing}
                  onDelete={() => structure.remove(id)}
                />
              </TableCell>
            </TableRow>
          )
        })}
      </TableBody>
    </Table>
  )
}
