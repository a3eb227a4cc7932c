import { useTranslation } from 'react-i18next'
import { Trash2 } from 'lucide-react'
import type { DataRecord } from '../../../data/store/mirror-query'
import { Button } from '../../../ui/button'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { cn } from '../../../ui/cn'
import { QueryState, type ReadStatus } from '../../../ui/query-state'
import { ListSkeleton } from '../../../ui/skeletons'
import { KIND_LABEL_KEYS } from './gradebook-model'

/** The class subject's assessments: choose one to mark, or delete one. */
export function AssessmentsCard({
  read,
  assessments,
  chosenId,
  onChoose,
  onDelete,
}: {
  read: ReadStatus
  assessments: readonly DataRecord[]
  chosenId: string
  onChoose: (id: string) => void
  onDelete: (id: string) => void
}) {
  const { t } = useTranslation()
  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.gradebook.assessmentsTitle')}</CardTitle>
      </CardHeader>
      <CardContent>
        {read.state !== 'ready' ? (
          <QueryState read={read} loading={<ListSkeleton rows={3} />}>
            {null}
          </QueryState>
        ) : assessments.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.gradebook.noneCreated')}</p>
        ) : (
          <ul className="space-y-2">
            {assessments.map((a) => (
              <AssessmentItem
                key={String(a.id)}
                assessment={a}
                chosen={a.id === chosenId}
                onChoose={() => onChoose(String(a.id))}
                onDelete={() => onDelete(String(a.id))}
              />
            ))}
          </ul>
        )}
      </CardContent>
    </Card>
  )
}

function AssessmentItem({
  assessment,
  chosen,
  onChoose,
  onDelete,
}: {
  assessment: DataRecord
  chosen: boolean
  onChoose: () => void
  onDelete: () => void
}) {
  const { t } = useTranslation()
  const kind = String(assessment.kind ?? '')
  const kindLabel = KIND_LABEL_KEYS[kind] ? t(KIND_LABEL_KEYS[kind]) : kind
  return (
    <li className="flex items-start justify-between gap-2">
      <button type="button" className="text-left" onClick={onChoose}>
        <span className={cn('block font-medium', chosen && 'text-primary')}>{String(assessment.name)}</span>
        <span className="text-xs text-muted-foreground">
          {kindLabel} · {t('app.gradebook.outOf', { max: assessment.max_score })} · {t('app.gradebook.weight')}{' '}
          {String(assessment.weight)}
        </span>
      </button>
      <Button variant="ghost" size="icon" aria-label={t('app.gradebook.deleteAssessment')} onClick={onDelete}>
        <Trash2 />
      </Button>
    </li>
  )
}
