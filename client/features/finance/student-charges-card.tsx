import { useTranslation } from 'react-i18next'
import { formatMoney } from '../../data/values/format'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { FigureRow } from './form-fields'
import { StudentChargeForm } from './student-charge-form'
import { StudentChargesTable } from './student-charges-table'
import { useStudentCharges } from './use-student-charges'

/** One student's charges in the current term, with discounts, for administrators. */
export function StudentChargesCard({ studentId }: { studentId: string }) {
  const { t } = useTranslation()
  const ledger = useStudentCharges(studentId)
  const { term, totals } = ledger
  if (!term) return <p className="text-sm text-muted-foreground">{t('app.fees.studentCharges.setTermHint')}</p>
  return (
    <Card data-testid="student-charges-card">
      <CardHeader>
        <CardTitle>{t('app.fees.studentCharges.title', { term: term.name })}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-6">
        <FigureRow
          figures={[
            { label: t('app.fees.studentCharges.totalBilled'), value: formatMoney(totals.billed) },
            { label: t('app.fees.studentCharges.discounts'), value: formatMoney(totals.discounts) },
            { label: t('app.fees.studentCharges.amountOwed'), value: formatMoney(totals.owed) },
          ]}
        />
        <StudentChargesTable ledger={ledger} />
        <StudentChargeForm ledger={ledger} />
      </CardContent>
    </Card>
  )
}
