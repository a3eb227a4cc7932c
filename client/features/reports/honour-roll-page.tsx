import { Trophy } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { Card, CardContent, CardHeader, CardTitle } from '../../ui/card'
import { EmptyState } from '../../ui/empty-state'
import { ReadProblem } from '../../ui/needs-connection'
import { PageHeader } from '../../ui/page-header'
import { useHonourRolls, useTermsByStart } from './report-hooks'
import { honourTerm } from './report-card-model'

const MEDALS = ['🥇', '🥈', '🥉']

export function HonourRollPage() {
  const { t } = useTranslation()
  const { data: terms = [], isLoading: termsLoading } = useTermsByStart()
  const term = honourTerm(terms)
  const { rolls, isLoading, error, refetch } = useHonourRolls(term ? term.id : '')
  const subtitle = `${t('app.honourRoll.subtitle')}${term ? ` · ${term.name}` : ''}${t('app.honourRoll.subtitleSuffix')}`

  return (
    <div className="space-y-6">
      <PageHeader title={t('app.honourRoll.title')} description={subtitle} />
      {termsLoading || isLoading ? null : error ? (
        <ReadProblem error={error} onRetry={refetch} />
      ) : rolls.length === 0 ? (
        <EmptyState title={t('app.honourRoll.empty.title')} hint={t('app.honourRoll.empty.hint')} />
      ) : (
        <div className="grid gap-4 md:grid-cols-2 xl:grid-cols-3">
          {rolls.map((roll) => (
            <Card key={roll.classId} data-testid="honour-roll-class">
              <CardHeader>
                <CardTitle className="flex items-center gap-2">
                  <Trophy className="size-5 text-amber-500" aria-hidden />
                  {roll.className}
                </CardTitle>
              </CardHeader>
              <CardContent>
                <ol className="space-y-2">
                  {roll.entries.map((entry) => (
                    <li key={entry.studentId} className="flex items-center justify-between gap-2">
                      <span>
                        <span className="mr-2">{MEDALS[entry.rank - 1] ?? `#${entry.rank}`}</span>
                        {entry.name}
                      </span>
                      <span className="tabular-nums font-semibold">{entry.average.toFixed(1)}%</span>
                    </li>
                  ))}
                </ol>
              </CardContent>
            </Card>
          ))}
        </div>
      )}
    </div>
  )
}

export const component = HonourRollPage
