import { useMemo } from 'react'
import { useTranslation } from 'react-i18next'
import { useStudentClasses } from '../../../data/hooks/core-queries'
import { useDefinedQuery, useTableQuery } from '../../../data/hooks/table-hooks'
import { subjectNames } from '../queries'
import { Badge } from '../../../ui/badge'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../../ui/table'
import { bandFor, formatScaleValue, normalizeMarks, scaleMax, toScale } from '../grading/grades'
import { useGradingData, useGradingSetup } from '../grading/grading-hooks'
import { StatCard } from '../../../ui/stat-card'
import { studentSubjectLines } from './marks-model'

/** One student's results in the current term: per subject and overall, on the school's scale. */
export function StudentMarksPanel({ studentId }: { studentId: string }) {
  const { t } = useTranslation()
  const setup = useGradingSetup()
  const data = useGradingData()
  const { data: marks = [] } = useTableQuery('marks', { eq: { student_id: studentId }, enabled: Boolean(studentId) })
  const { data: subjects = [] } = useDefinedQuery(subjectNames)
  // The class the report card shows (the first enrolment), so both give the same overall.
  const { data: enrolments = [] } = useStudentClasses(studentId)
  const classId = enrolments[0]?.classes?.id ?? ''
  const termId = setup.term?.id ?? ''
  const { lines, overall } = useMemo(
    () => studentSubjectLines(normalizeMarks(marks, data), studentId, termId, data.links, classId),
    [marks, data, studentId, termId, classId],
  )
  if (!setup.term) return <p className="text-sm text-muted-foreground">{t('app.marks.noCurrentTermSet')}</p>
  const scale = scaleMax(setup.bands)
  const overallBand = bandFor(overall, setup.bands)
  return (
    <div className="space-y-4">
      <div className="grid gap-4 sm:grid-cols-3">
        <StatCard
          label={t('app.marks.overallAverageStat', { term: setup.term.name })}
          value={formatScaleValue(toScale(overall, setup.bands), scale)}
        />
        <StatCard label={t('app.marks.grade')} value={overallBand?.grade ?? '—'} />
        <StatCard label={t('app.marks.subjectsGraded')} value={lines.length} />
      </div>
      <Card>
        <CardHeader>
          <CardTitle>{t('app.marks.subjectResults')}</CardTitle>
        </CardHeader>
        <CardContent>
          {lines.length === 0 ? (
            <p className="text-sm text-muted-foreground">{t('app.marks.noMarksRecorded')}</p>
          ) : (
            <Table>
              <TableHeader>
                <TableRow>
                  <TableHead>{t('app.marks.subject')}</TableHead>
                  <TableHead>{t('app.marks.coefficient')}</TableHead>
                  <TableHead>{t('app.marks.weightedAverage')}</TableHead>
                  <TableHead>{t('app.marks.grade')}</TableHead>
                  <TableHead>{t('app.marks.remark')}</TableHead>
                </TableRow>
              </TableHeader>
              <TableBody>
                {lines.map((line) => {
                  const band = bandFor(line.average, setup.bands)
                  const subject = subjects.find((s) => s.id === line.subjectId)
                  return (
                    <TableRow key={line.subjectId}>
                      <TableCell>{subject ? subject.name : '—'}</TableCell>
                      <TableCell>{line.coefficient}</TableCell>
                      <TableCell className="tabular-nums">
                        {formatScaleValue(toScale(line.average, setup.bands), scale)}
                      </TableCell>
                      <TableCell>{band ? <Badge>{band.grade}</Badge> : '—'}</TableCell>
                      <TableCell>{band?.remark ?? '—'}</TableCell>
                    </TableRow>
                  )
                })}
              </TableBody>
            </Table>
          )}
        </CardContent>
      </Card>
    </div>
  )
}
