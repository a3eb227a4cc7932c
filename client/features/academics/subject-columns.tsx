import { useMemo } from 'react'
import { useTranslation } from 'react-i18next'
import type { Row } from '../../data/schema/database'
import type { DataColumn } from '../../ui/data-table'
import { RowValue, type ReadStatus } from '../../ui/query-state'
import { ClassBadges, SubjectActions, type SubjectRowActions } from './subject-card'
import { coverageOf, teacherSummary, type SubjectCoverage } from './subject-coverage'

/** The subjects table's columns; the actions column for administrators only. */
export function useSubjectColumns(
  coverage: ReadonlyMap<string, SubjectCoverage>,
  coverageRead: ReadStatus,
  actions: SubjectRowActions | null,
): DataColumn<Row<'subjects'>>[] {
  const { t } = useTranslation()
  return useMemo(() => {
    const coverOf = (subject: Row<'subjects'>) => coverageOf(coverage, subject.id)
    const columns: DataColumn<Row<'subjects'>>[] = [
      { id: 'subject', header: t('app.subjects.colSubject'), className: 'font-medium', cell: (s) => s.name },
      { id: 'code', header: t('app.subjects.colCode'), cell: (s) => s.code || '—' },
      { id: 'coefficient', header: t('app.subjects.colCoefficient'), cell: (s) => String(s.coefficient ?? '') },
      {
        id: 'classes',
        header: t('app.subjects.colClasses'),
        cell: (s) => (
          <RowValue read={coverageRead}>
            {coverOf(s).classes === 0 ? (
              <span className="text-muted-foreground">{t('app.subjects.notAssigned')}</span>
            ) : (
              <ClassBadges names={coverOf(s).classNames} />
            )}
          </RowValue>
        ),
      },
      {
        id: 'teachers',
        header: t('app.subjects.colTeachers'),
        cell: (s) => <RowValue read={coverageRead}>{teacherSummary(coverOf(s).teachers)}</RowValue>,
      },
      {
        id: 'learners',
        header: t('app.subjects.colLearners'),
        className: 'tabular-nums',
        cell: (s) => <RowValue read={coverageRead}>{coverOf(s).students}</RowValue>,
      },
    ]
    if (!actions) return columns
    return [
      ...columns,
      {
        id: 'actions',
        header: t('app.subjects.colActions'),
        headClassName: 'text-right',
        cell: (s) => <SubjectActions subject={s} actions={actions} />,
      },
    ]
  }, [t, coverage, coverageRead, actions])
}
