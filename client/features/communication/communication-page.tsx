import { useTranslation } from 'react-i18next'
import { useProfile } from '../../data/hooks/profile'
import { PageHeader } from '../../ui/page-header'
import { Tabs, TabsContent, TabsList, TabsTrigger } from '../../ui/tabs'
import { AnnouncementsPage } from './announcements-page'
import { GuardianDirectory } from './guardians/guardian-directory'

export function CommunicationPage() {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  return (
    <div className="space-y-6">
      <PageHeader title={t('app.communication.title')} description={t('app.communication.description')} />
      <Tabs defaultValue="announcements" className="space-y-4">
        <TabsList>
          <TabsTrigger value="announcements">{t('app.communication.tabs.announcements')}</TabsTrigger>
          <TabsTrigger value="guardians">{t('app.communication.tabs.guardians')}</TabsTrigger>
        </TabsList>
        <TabsContent value="announcements">
          <AnnouncementsPage />
        </TabsContent>
        <TabsContent value="guardians">
          <GuardianDirectory schoolId={profile?.school_id} />
        </TabsContent>
      </Tabs>
    </div>
  )
}

export const component = CommunicationPage
