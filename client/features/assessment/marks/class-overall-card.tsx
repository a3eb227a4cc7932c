import { useTranslation } from 'react-i18next'
import { Badge } from '../../../ui/badge'
import { Card, CardContent, CardHeader, CardTitle } from '../../../ui/card'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../../ui/table'
import { fullName } from '../attendance/attendance-model'
import { bandFor, formatScaleValue, toScale } from '../grading/grades'
import type { GradeBand } from '../grading/grades'
import type { OverallRow } from './marks-model'

/** Each learner's weighted average of the term on the school's scale, and its grade. */
export function ClassOverallCard({
  termName,
  rows,
  bands,
  scale,
}: {
  termName: string
  rows: readonly OverallRow[]
  bands: readonly GradeBand[]
  scale: number
}) {
  const { t } = useTranslation()
  return (
    <Card>
      <CardHeader>
        <CardTitle>{t('app.marks.overallAveragesTitle', { term: termName })}</CardTitle>
      </CardHeader>
      <CardContent>
        <Table>
          <TableHeader>
            <TableRow>
              <TableHead>{t('app.marks.student')}</TableHead>
              <TableHead>{t('app.marks.weightedAverage')}</TableHead>
              <TableHead>{t('app.marks.grade')}</TableHead>
            </TableRow>
          </TableHeader>
          <TableBody>
            {rows.map((row) => {
              const band = bandFor(row.overall, bands)
              return (
                <TableRow key={row.student.id}>
                  <TableCell>{fullName(row.student)}</TableCell>
                  <TableCell className="tabular-nums">{formatScaleValue(toScale(row.overall, bands), scale)}</TableCell>
                  <TableCell>{band ? <Badge>{band.grade}</Badge> : '—'}</TableCell>
                </TableRow>
              )
            })}
          </TableBody>
        </Table>
      </CardContent>
    </Card>
  )
}
