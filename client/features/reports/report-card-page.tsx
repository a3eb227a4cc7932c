import { useMemo, type ReactNode } from 'react'
import { Link, useNavigate, useParams, useSearch } from '@tanstack/react-router'
import { useStudent, useStudentClasses } from '../../data/hooks/core-queries'
import type { DataRecord } from '../../data/store/mirror-query'
import { useProfile, useRole } from '../../data/hooks/profile'
import { errorText, isUnreachableError } from '../../core/error-text'
import { useTableQuery } from '../../data/hooks/table-hooks'
import { Button } from '../../ui/button'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { DetailSkeleton } from '../../ui/skeletons'
import { Label } from '../../ui/label'
import { HeroBand } from '../../ui/hero-band'
import { StatCard } from '../../ui/stat-card'
import { bandFor, normalizeMarks, ordinal, scaleMax, toScale } from '../assessment/grading/grades'
import { useGradeBands, useGradingData } from '../assessment/grading/grading-hooks'
import { useLogoUrl, useSchool } from '../setup/school-hooks'
import { RemarksSection } from './remarks-section'
import { cardResults, heroLine, resolveTerm, termAttendance } from './report-card-model'
import { useClassRank, useClassSubjectsWithNames, useTermsByStart } from './report-hooks'
import { useQrDataUrl, verifyUrl } from './verification'

function Box({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="rounded-lg border p-3">
      <p className="text-xs uppercase tracking-wide text-muted-foreground">{label}</p>
      <p className="mt-1 font-semibold tabular-nums">{children}</p>
    </div>
  )
}

/** A read that failed: what did not load, why (or that it needs a connection), and a way to ask again. */
function ReadFailed({ what, error, onRetry }: { what: string; error: Error; onRetry: () => void }) {
  return (
    <span role="alert" className="block space-y-1 text-destructive">
      <span className="block">
        {isUnreachableError(error) ? `${what}: it needs a connection` : `${what}: ${errorText(error)}`}
      </span>
      <Button variant="outline" size="sm" className="no-print" onClick={onRetry}>
        Try again
      </Button>
    </span>
  )
}

// Fixed English in both languages: a report card is a document, not a screen.
export function ReportCardPage() {
  const { studentId = '' } = useParams({ strict: false })
  const search = useSearch({ strict: false })
  const navigate = useNavigate()
  const { data: profile } = useProfile()
  const { role } = useRole()
  const family = role === 'parent' || role === 'student'
  const { data: school } = useSchool()
  const { data: logoUrl } = useLogoUrl((school?.logo_url as string | null | undefined) ?? null)
  const student = useStudent(studentId)
  const { data: enrolments = [] } = useStudentClasses(studentId)
  const klass = (enrolments[0]?.classes as DataRecord | null | undefined) ?? null
  const classId = klass ? String(klass.id) : ''
  const { data: terms = [] } = useTermsByStart()
  const { data: bands = [] } = useGradeBands()
  const grading = useGradingData()
  const { data: classSubjects = [] } = useClassSubjectsWithNames(classId)
  const { data: marks = [] } = useTableQuery('marks', { eq: { student_id: studentId }, enabled: Boolean(studentId) })
  const { data: attendance = [] } = useTableQuery('attendance', {
    eq: { student_id: studentId },
    enabled: Boolean(studentId),
  })
  const term = resolveTerm(terms, search.term)
  const termId = term ? String(term.id) : ''
  const rank = useClassRank(studentId, classId, termId, classSubjects)
  const code = (student.data?.verification_code as string | null | undefined) ?? ''
  const { data: qr } = useQrDataUrl(code ? verifyUrl(code) : '')

  const { lines, overall } = useMemo(
    () => cardResults(normalizeMarks(marks, grading), classSubjects, { studentId, classId, termId }),
    [marks, grading, classSubjects, studentId, classId, termId],
  )
  const termFigures = term ? termAttendance(attendance, term) : null

  if (student.isLoading) return <DetailSkeleton />
  if (!student.data)
    return (
      <p className="py-12 text-center text-muted-foreground">This report card is not available for your account.</p>
    )

  const s = student.data
  const name = `${s.first_name ?? ''} ${s.last_name ?? ''}`.trim()
  const scale = scaleMax(bands)
  const overallText = overall === null ? null : `${(toScale(overall, bands) ?? 0).toFixed(2)}`
  const overallBand = bandFor(overall, bands)
  const graded = rank.data?.graded ?? 0
  const rankText = rank.data?.rank ? ordinal(rank.data.rank) : null
  const schoolName = (school?.name as string | undefined) || ''
  const className = klass ? String(klass.name) : null
  const overallValue = overallText ? `${overallText} / ${scale}` : '—'
  const tally = termFigures?.tally
  const rateText = termFigures?.rate === null || termFigures === null ? '—' : `${termFigures.rate}%`

  return (
    <div className="space-y-6">
      <div className="no-print space-y-6">
        <Button asChild variant="ghost">
          {family ? (
            <Link to="/dashboard">Back</Link>
          ) : (
            <Link to="/students/$studentId" params={{ studentId }}>
              Back to student
            </Link>
          )}
        </Button>
        <HeroBand
          eyebrow="Report card"
          title={name}
          subtitle={heroLine({
            className,
            termName: term ? String(term.name) : null,
            overall: overallText ? `${overallText}/${scale}` : null,
            rank: rankText,
            graded,
          })}
          actions={
            <>
              <div className="space-y-1">
                <Label htmlFor="report-term" className="text-white/80">
                  Term
                </Label>
                <Select value={termId} onValueChange={(value) => void navigate({ to: '.', search: { term: value } })}>
                  <SelectTrigger id="report-term" className="w-48 bg-white text-foreground">
                    <SelectValue placeholder="Select term" />
                  </SelectTrigger>
                  <SelectContent>
                    {terms.map((t) => (
                      <SelectItem key={String(t.id)} value={String(t.id)}>
                        {String(t.name)}
                        {t.is_current ? ' · current' : ''}
                      </SelectItem>
                    ))}
                  </SelectContent>
                </Select>
              </div>
              <Button variant="secondary" className="self-end" onClick={() => window.print()}>
                Print / PDF
              </Button>
            </>
          }
        />
      </div>

      {!term ? (
        <p className="text-muted-foreground">Create an academic term in Academic settings first.</p>
      ) : (
        <>
          <div className="no-print grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
            <StatCard
              label="Overall average"
              value={overallValue}
              hint={overallBand?.remark || 'Weighted by coefficient'}
            />
            <StatCard
              label="Class rank"
              value={rankText ?? '—'}
              testId="class-rank"
              hint={
                rank.error ? (
                  <ReadFailed
                    error={rank.error}
                    onRetry={() => void rank.refetch()}
                    what="The class rank didn't load"
                  />
                ) : graded === 0 ? (
                  'No graded learners yet'
                ) : (
                  `out of ${graded} graded learners`
                )
              }
            />
            <StatCard label="Overall grade" value={overallBand?.grade ?? '—'} hint={`School scale /${scale}`} />
            <StatCard
              label="Attendance"
              value={rateText}
              hint={tally?.total === 1 ? '1 day recorded' : `${tally?.total ?? 0} days recorded`}
            />
          </div>

          <article
            className="print-sheet mx-auto max-w-3xl space-y-5 rounded-xl border bg-card p-8 text-sm"
            data-testid="report-card"
          >
            <header className="flex items-start justify-between gap-6">
              <div className="flex items-start gap-4">
                {logoUrl ? (
                  <img
                    src={logoUrl}
                    alt={schoolName ? `${schoolName} logo` : 'School logo'}
                    className="size-14 object-contain"
                  />
                ) : null}
                <div>
                  <p className="text-lg font-bold">{schoolName || 'Your school'}</p>
                  {school?.address ? <p className="text-muted-foreground">{String(school.address)}</p> : null}
                  {school?.phone ? <p className="text-muted-foreground">{String(school.phone)}</p> : null}
                </div>
              </div>
              <div className="text-right">
                <p className="text-xs font-semibold uppercase tracking-widest text-muted-foreground">Report card</p>
                <p className="font-semibold">{String(term.name)}</p>
              </div>
            </header>
            <div className="grid grid-cols-3 gap-3">
              <Box label="Student">{name}</Box>
              <Box label="Class">{className ?? 'Not enrolled'}</Box>
              <Box label="Term">{String(term.name)}</Box>
            </div>
            <table className="w-full text-left">
              <thead>
                <tr className="border-b">
                  <th className="py-2">Subject</th>
                  <th>Average / {scale}</th>
                  <th>Coefficient</th>
                  <th>Grade</th>
                  <th>Remark</th>
                </tr>
              </thead>
              <tbody>
                {lines.length === 0 ? (
                  <tr>
                    <td colSpan={5} className="py-2 text-muted-foreground">
                      No subjects assigned to this class yet.
                    </td>
                  </tr>
                ) : (
                  lines.map((line) => {
                    const band = bandFor(line.average, bands)
                    const value = toScale(line.average, bands)
                    return (
                      <tr key={line.id} className="border-b">
                        <td className="py-2">{line.name}</td>
                        <td className="tabular-nums">{value === null ? '—' : value.toFixed(2)}</td>
                        <td>{line.coefficient}</td>
                        <td>{band?.grade ?? '—'}</td>
                        <td>{band?.remark || '—'}</td>
                      </tr>
                    )
                  })
                )}
              </tbody>
            </table>
            <div className="grid grid-cols-3 gap-3">
              <Box label="Overall average">{overallValue}</Box>
              <Box label="Class rank">
                {rankText ? `${rankText} out of ${graded}` : rank.error ? 'Not available' : '—'}
              </Box>
              <Box label="Overall grade">{overallBand?.grade ?? '—'}</Box>
            </div>
            <div className="space-y-2">
              <p className="font-semibold">Attendance — {String(term.name)}</p>
              <div className="grid grid-cols-5 gap-2">
                <Box label="Days recorded">{tally?.total ?? 0}</Box>
                <Box label="Present">{tally?.present ?? 0}</Box>
                <Box label="Absent">{tally?.absent ?? 0}</Box>
                <Box label="Late">{tally?.late ?? 0}</Box>
                <Box label="Attendance rate">{rateText}</Box>
              </div>
            </div>
            <RemarksSection
              studentId={studentId}
              termId={termId}
              schoolId={profile?.school_id ?? null}
              readOnly={family}
            />
            <footer className="flex items-center justify-between gap-4 border-t pt-4 text-xs text-muted-foreground">
              <p>
                Issued via Talvo Lumenfold. Scan to verify this report card was genuinely issued by{' '}
                {schoolName || 'this school'}.
              </p>
              {qr ? <img src={qr} alt="Verification QR code" className="size-16" /> : null}
            </footer>
          </article>
        </>
      )}
    </div>
  )
}

export const component = ReportCardPage
