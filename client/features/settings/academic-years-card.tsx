import { useTranslation } from 'react-i18next'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { AcademicYearItem } from './academic-year-item'
import { TermForm, YearForm } from './academic-year-forms'
import { termsOfYear } from './settings-rules'
import { useAcademicYears } from './use-academic-years'

export function AcademicYearsCard({ schoolId }: { schoolId: string | null }) {
  const { t } = useTranslation()
  const years = useAcademicYears(schoolId)
  return (
    <Card data-testid="academic-years">
      {years.confirmDialog}
      <CardHeader>
        <CardTitle className="text-base">{t('app.settings.sessions.title')}</CardTitle>
      </CardHeader>
      <CardContent className="space-y-4">
        <YearForm years={years} />
        {years.yearList.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.settings.sessions.noYears')}</p>
        ) : (
          years.yearList.map((year) => (
            <AcademicYearItem
              key={year.id}
              year={year}
              terms={termsOfYear(years.terms, year.id)}
              onDeleteYear={years.askDeleteYear}
              onDeleteTerm={years.askDeleteTerm}
            />
          ))
        )}
        <TermForm years={years} />
      </CardContent>
    </Card>
  )
}
