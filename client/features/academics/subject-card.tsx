import { useTranslation } from 'react-i18next'
import type { Row } from '../../data/schema/database'
import { Badge } from '../../ui/badge'
import { Card } from '../../ui/card'
import { RowValue, type ReadStatus } from '../../ui/query-state'
import { RowActions } from './page-parts'
import type { SubjectCoverage } from './subject-coverage'

/** The first three classes' names as badges, and how many more. */
export function ClassBadges({ names }: { names: string[] }) {
  return (
    <div className="flex flex-wrap gap-1">
      {names.slice(0, 3).map((name, i) => (
        <Badge key={`${name}-${i}`} variant="secondary">
          {name}
        </Badge>
      ))}
      {names.length > 3 ? <Badge variant="outline">+{names.length - 3}</Badge> : null}
    </div>
  )
}

export interface SubjectRowActions {
  onEdit: (subject: Row<'subjects'>) => void
  onDelete: (subject: Row<'subjects'>) => void
}

export function SubjectActions({ subject, actions }: { subject: Row<'subjects'>; actions: SubjectRowActions }) {
  const { t } = useTranslation()
  return (
    <RowActions
      editLabel={t('app.subjects.editSubjectAria')}
      deleteLabel={t('app.subjects.deleteSubjectAria')}
      onEdit={() => actions.onEdit(subject)}
      onDelete={() => actions.onDelete(subject)}
    />
  )
}

/** One subject in the card view: its code and coefficient, its classes, teachers and learners. */
export function SubjectCard({
  subject,
  cover,
  coverageRead,
  actions,
}: {
  subject: Row<'subjects'>
  cover: SubjectCoverage
  coverageRead: ReadStatus
  actions: SubjectRowActions | null
}) {
  const { t } = useTranslation()
  const counts = [
    [t('app.subjects.cardClasses'), cover.classes],
    [t('app.subjects.cardTeachers'), cover.teachers.length],
    [t('app.subjects.cardLearners'), cover.students],
  ] as const
  return (
    <Card className="space-y-3 p-4">
      <div className="flex items-start justify-between gap-2">
        <div>
          <p className="font-semibold">{subject.name}</p>
          <p className="text-xs text-muted-foreground">
            {subject.code ? `${subject.code} · ` : ''}
            {t('app.subjects.cardCoefficient', { value: subject.coefficient })}
          </p>
        </div>
        {actions ? <SubjectActions subject={subject} actions={actions} /> : null}
      </div>
      <div className="grid grid-cols-3 gap-2 text-center">
        {counts.map(([label, value]) => (
          <div key={label} className="rounded-md bg-muted/50 p-2">
            <p className="text-lg font-bold tabular-nums">
              <RowValue read={coverageRead}>{value}</RowValue>
            </p>
            <p className="text-xs text-muted-foreground">{label}</p>
          </div>
        ))}
      </div>
      {coverageRead.state !== 'ready' ? null : cover.classes === 0 ? (
        <p className="text-xs text-muted-foreground">{t('app.subjects.notAssignedToClassYet')}</p>
      ) : (
        <ClassBadges names={cover.classNames} />
      )}
    </Card>
  )
}
