// The printed report card: letterhead, the student, each subject's line, the overall, the term's
// attendance, the remarks and the verification footer.
import type { DataRecord } from '../../data/store/mirror-query'
import { RemarksSection } from './remarks-section'
import type { SubjectRow } from './report-card-figures'
import { Box } from './report-card-parts'
import type { ReportCard } from './use-report-card'

export function ReportCardSheet({ card, term }: { card: ReportCard; term: DataRecord }) {
  const { figures, school } = card
  const termName = String(term.name)
  return (
    <article
      className="print-sheet mx-auto max-w-3xl space-y-5 rounded-xl border bg-card p-8 text-sm"
      data-testid="report-card"
    >
      <Letterhead school={school} termName={termName} />
      <div className="grid grid-cols-3 gap-3">
        <Box label="Student">{card.name}</Box>
        <Box label="Class">{card.className ?? 'Not enrolled'}</Box>
        <Box label="Term">{termName}</Box>
      </div>
      <SubjectTable rows={card.subjects} scale={figures.scale} />
      <div className="grid grid-cols-3 gap-3">
        <Box label="Overall average">{figures.overallValue}</Box>
        <Box label="Class rank">{figures.rankLine}</Box>
        <Box label="Overall grade">{figures.overallBand?.grade ?? '—'}</Box>
      </div>
      <div className="space-y-2">
        <p className="font-semibold">Attendance — {termName}</p>
        <div className="grid grid-cols-5 gap-2">
          <Box label="Days recorded">{figures.tally?.total ?? 0}</Box>
          <Box label="Present">{figures.tally?.present ?? 0}</Box>
          <Box label="Absent">{figures.tally?.absent ?? 0}</Box>
          <Box label="Late">{figures.tally?.late ?? 0}</Box>
          <Box label="Attendance rate">{figures.rateText}</Box>
        </div>
      </div>
      <RemarksSection studentId={card.studentId} termId={card.termId} schoolId={card.schoolId} readOnly={card.family} />
      <footer className="flex items-center justify-between gap-4 border-t pt-4 text-xs text-muted-foreground">
        <p>
          Issued via Talvo Lumenfold. Scan to verify this report card was genuinely issued by{' '}
          {school.name || 'this school'}.
        </p>
        {card.qr ? <img src={card.qr} alt="Verification QR code" className="size-16" /> : null}
      </footer>
    </article>
  )
}

function Letterhead({ school, termName }: { school: ReportCard['school']; termName: string }) {
  return (
    <header className="flex items-start justify-between gap-6">
      <div className="flex items-start gap-4">
        {school.logoUrl ? (
          <img
            src={school.logoUrl}
            alt={school.name ? `${school.name} logo` : 'School logo'}
            className="size-14 object-contain"
          />
        ) : null}
        <div>
          <p className="text-lg font-bold">{school.name || 'Your school'}</p>
          {school.address ? <p className="text-muted-foreground">{school.address}</p> : null}
          {school.phone ? <p className="text-muted-foreground">{school.phone}</p> : null}
        </div>
      </div>
      <div className="text-right">
        <p className="text-xs font-semibold uppercase tracking-widest text-muted-foreground">Report card</p>
        <p className="font-semibold">{termName}</p>
      </div>
    </header>
  )
}

function SubjectTable({ rows, scale }: { rows: readonly SubjectRow[]; scale: number }) {
  return (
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
        {rows.length === 0 ? (
          <tr>
            <td colSpan={5} className="py-2 text-muted-foreground">
              No subjects assigned to this class yet.
            </td>
          </tr>
        ) : (
          rows.map((row) => (
            <tr key={row.id} className="border-b">
              <td className="py-2">{row.name}</td>
              <td className="tabular-nums">{row.average}</td>
              <td>{row.coefficient}</td>
              <td>{row.grade}</td>
              <td>{row.remark}</td>
            </tr>
          ))
        )}
      </tbody>
    </table>
  )
}
