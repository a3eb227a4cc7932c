import { useTranslation } from 'react-i18next'
import { useProfile } from '../../data/hooks/profile'
import { FeeStructureCard } from '../finance'
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../ui/card'
import { PageHeader } from '../../ui/page-header'
import { SupportChat } from '../communication/messaging/support-chat'
import { SchoolProfileForm } from '../setup/school-profile-form'
import { AcademicYearsCard } from './academic-years-card'
import { AssessmentTypesCard } from './assessment-types-card'
import { GradeBandsCard } from './grade-bands-card'

export function SettingsPage() {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const schoolId = profile?.school_id ?? null
  return (
    <div className="mx-auto max-w-4xl space-y-6">
      <PageHeader title={t('app.settings.title')} description={t('app.settings.subtitle')} />
      <Card>
        <CardHeader>
          <CardTitle className="text-base">{t('app.settings.profileBranding.title')}</CardTitle>
          <CardDescription>{t('app.settings.profileBranding.subtitle')}</CardDescription>
        </CardHeader>
        <CardContent>
          <SchoolProfileForm mode="edit" />
        </CardContent>
      </Card>
      <SupportChat schoolId={schoolId} />
      <AcademicYearsCard schoolId={schoolId} />
      <FeeStructureCard schoolId={schoolId} />
      <AssessmentTypesCard schoolId={schoolId} />
      <GradeBandsCard schoolId={schoolId} />
    </div>
  )
}

export const component = SettingsPage
