import { errorText } from '../../core/error-text'
import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'

/** A single card on a home: "no record linked", or a read that could not be made. */
export function HomeNotice({ title, children }: { title: string; children: ReactNode }) {
  return (
    <Card className="mx-auto max-w-xl">
      <CardHeader>
        <CardTitle>{title}</CardTitle>
      </CardHeader>
      <CardContent className="text-sm text-muted-foreground">{children}</CardContent>
    </Card>
  )
}

/** Shown when the linked record could not be read, so an offline or failed read never looks like an unlinked account. */
export function ReadFailedNotice({ error }: { error: unknown }) {
  const { t } = useTranslation()
  return <HomeNotice title={t('dashboard.recordReadError')}>{errorText(error)}</HomeNotice>
}

export const schoolLabel = (name: string | null | undefined) => name || 'Your school'
