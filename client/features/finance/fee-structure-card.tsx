import { useTranslation } from 'react-i18next'
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../ui/card'
import { FeeItemForm } from './fee-item-form'
import { FeeItemsTable } from './fee-items-table'
import { useFeeStructure } from './use-fee-structure'

/** Define fee items and bill them to students (term ledger). */
export function FeeStructureCard({ schoolId }: { schoolId: string | null }) {
  const { t } = useTranslation()
  const structure = useFeeStructure(schoolId)
  return (
    <Card data-testid="fee-structure-card">
      <CardHeader>
        <CardTitle>{t('app.fees.structure.title')}</CardTitle>
        <CardDescription>{t('app.fees.structure.description')}</CardDescription>
      </CardHeader>
      <CardContent className="space-y-6">
        <FeeItemForm structure={structure} />
        <FeeItemsTable structure={structure} />
      </CardContent>
    </Card>
  )
}
