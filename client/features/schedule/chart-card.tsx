import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../ui/card'

export interface ChartCardProps {
  title: ReactNode
  hint: ReactNode
  empty: boolean
  children: ReactNode
}

export function ChartCard({ title, hint, empty, children }: ChartCardProps) {
  const { t } = useTranslation()
  return (
    <Card>
      <CardHeader className="pb-2">
        <CardTitle className="text-base">{title}</CardTitle>
        <CardDescription className="text-xs">{hint}</CardDescription>
      </CardHeader>
      <CardContent>
        <div className="h-[220px]">
          {empty ? (
            <div className="flex h-full items-center justify-center text-sm text-muted-foreground">
              {t('dashboard.charts.noData')}
            </div>
          ) : (
            children
          )}
        </div>
      </CardContent>
    </Card>
  )
}
