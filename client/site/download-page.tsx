import { useTranslation } from 'react-i18next'
import { Download, MonitorSmartphone, RefreshCw, ShieldAlert, Wifi } from 'lucide-react'
import { Button } from '../ui/button'
import { FeatureGrid } from './layout/feature-grid'
import { MarketingPage } from './layout/marketing-page'
import { useFeatureItems } from './layout/page-kinds'

const ICONS = [Wifi, RefreshCw, MonitorSmartphone]

/** The Windows installer in the download storage; a deployment may name another host. */
export const INSTALLER_URL: string =
  import.meta.env.VITE_INSTALLER_URL || 'https://downloads.lumenfold.talvo.org/Talvo-Lumenfold-Setup.exe'

export function DownloadPage() {
  const { t } = useTranslation()
  const features = useFeatureItems('pages.download.features', ICONS, Wifi)
  return (
    <MarketingPage
      eyebrow={t('pages.download.eyebrow')}
      title={t('pages.download.title')}
      highlight={t('pages.download.highlight')}
      subtitle={t('pages.download.subtitle')}
    >
      <div className="mx-auto flex max-w-2xl flex-col items-center text-center">
        <Button asChild size="lg">
          <a href={INSTALLER_URL} download>
            <Download aria-hidden="true" />
            {t('pages.download.buttonLabel')}
          </a>
        </Button>
        <p className="mt-3 text-sm text-muted-foreground">{t('pages.download.fileNote')}</p>
        <div className="mt-8 flex gap-3 rounded-xl border bg-card p-5 text-left">
          <ShieldAlert className="size-6 shrink-0 text-gold" aria-hidden="true" />
          <div>
            <p className="font-semibold">{t('pages.download.smartScreenTitle')}</p>
            <p className="mt-1 text-sm text-muted-foreground">{t('pages.download.smartScreenBody')}</p>
          </div>
        </div>
      </div>
      <div className="mt-14">
        <FeatureGrid items={features} />
      </div>
    </MarketingPage>
  )
}

export const component = DownloadPage
