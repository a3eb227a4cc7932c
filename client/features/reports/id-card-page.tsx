import { Link, useParams } from '@tanstack/react-router'
import { useStudent, useStudentClasses } from '../../data/hooks/core-queries'
import { Button } from '../../ui/button'
import { DetailSkeleton } from '../../ui/skeletons'
import { useLogoUrl, useSchool } from '../setup/school-hooks'
import { initials } from './report-card-model'
import { useQrDataUrl, verifyUrl } from './verification'

// Fixed English in both languages: a card is a document, not a screen.
export function IdCardPage() {
  const { studentId = '' } = useParams({ strict: false })
  const student = useStudent(studentId)
  const { data: enrolments = [] } = useStudentClasses(studentId)
  const { data: school } = useSchool()
  const { data: logoUrl } = useLogoUrl((school?.logo_url as string | null | undefined) ?? null)
  const code = student.data?.verification_code ?? ''
  const { data: qr } = useQrDataUrl(code ? verifyUrl(code) : '')

  if (student.isLoading) return <DetailSkeleton />
  const s = student.data
  if (!s) return <p className="py-12 text-center text-muted-foreground">Student not found.</p>
  const klass = enrolments[0]?.classes ?? null

  return (
    <div className="space-y-6">
      <div className="no-print flex items-center justify-between">
        <Button asChild variant="outline" size="sm">
          <Link to="/students/$studentId" params={{ studentId }}>
            Back to profile
          </Link>
        </Button>
        <Button onClick={() => window.print()}>Print</Button>
      </div>
      <article
        className="print-sheet mx-auto w-[340px] overflow-hidden rounded-2xl border bg-card shadow"
        data-testid="id-card"
      >
        <header className="hero-surface flex items-center gap-3 p-4 text-white">
          {logoUrl ? <img src={logoUrl} alt="" className="size-10 rounded object-contain" /> : null}
          <div>
            <p className="font-bold">{school ? String(school.name ?? '') : 'Talvo Lumenfold'}</p>
            <p className="text-[10px] uppercase tracking-widest text-white/80">Student identity card</p>
          </div>
        </header>
        <div className="flex flex-col items-center gap-2 p-6 text-center">
          <div className="flex size-16 items-center justify-center rounded-full bg-primary/10 text-xl font-bold text-primary">
            {initials(s.first_name, s.last_name)}
          </div>
          <p className="text-lg font-semibold">
            {s.first_name} {s.last_name}
          </p>
          <p className="text-sm text-muted-foreground">
            {s.grade_level || '—'}
            {klass ? ` · ${klass.name}` : ''}
          </p>
          {qr ? <img src={qr} alt="Verification QR code" className="size-32" /> : null}
          <p className="text-xs text-muted-foreground">Scan to verify this student's enrollment</p>
        </div>
      </article>
    </div>
  )
}

export const component = IdCardPage
