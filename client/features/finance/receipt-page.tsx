import type { ReactNode } from 'react'
import { Link, useParams } from '@tanstack/react-router'
import { formatMoney } from '../../data/values/format'
import { useRole } from '../../data/hooks/profile'
import { Button } from '../../ui/button'
import { PageSkeleton } from '../../ui/skeletons'
import { useLogoUrl, useSchool } from '../setup/school-hooks'
import { amountOf, methodLabel, paymentDate, studentName } from './fee-math'
import { useReceipt } from './finance-queries'

function Fact({ term, children, wide }: { term: string; children: ReactNode; wide?: boolean }) {
  return (
    <div className={wide ? 'sm:col-span-2' : undefined}>
      <dt className="text-xs uppercase tracking-wide text-muted-foreground">{term}</dt>
      <dd className="mt-0.5 font-medium">{children}</dd>
    </div>
  )
}

// Fixed English in both languages: a receipt is a document, not a screen.
export function ReceiptPage() {
  const { paymentId } = useParams({ strict: false })
  const receipt = useReceipt(paymentId ?? '')
  const { role } = useRole()
  const { data: school } = useSchool()
  const { data: logoUrl } = useLogoUrl((school?.logo_url as string | null | undefined) ?? null)

  if (receipt.isLoading) return <PageSkeleton withStats={false} />
  const summary = receipt.data
  if (!summary)
    return <p className="py-12 text-center text-muted-foreground">This receipt is not available for your account.</p>

  const payment = summary.payment
  const invoice = payment.invoices
  const term = payment.terms
  const note = payment.note || payment.reference
  const schoolName = (school?.name as string | undefined) || ''
  const family = role === 'parent' || role === 'student'

  return (
    <div className="space-y-6">
      <div className="no-print flex items-center justify-between">
        {family ? (
          <Button asChild variant="ghost">
            <Link to="/dashboard">Back</Link>
          </Button>
        ) : (
          <Button asChild variant="ghost">
            <Link to="/students/$studentId" params={{ studentId: payment.student_id }}>
              Back to student
            </Link>
          </Button>
        )}
        <Button onClick={() => window.print()}>Print / PDF</Button>
      </div>
      <article className="print-sheet mx-auto max-w-2xl space-y-6 rounded-xl border bg-card p-8" data-testid="receipt">
        <header className="flex items-start justify-between gap-6">
          <div className="flex items-start gap-4">
            {logoUrl ? (
              <img src={logoUrl} alt={`${schoolName || 'School'} logo`} className="size-14 object-contain" />
            ) : null}
            <div>
              <p className="text-lg font-bold">{schoolName || 'Your school'}</p>
              {school?.address ? <p className="text-sm text-muted-foreground">{String(school.address)}</p> : null}
              {school?.phone ? <p className="text-sm text-muted-foreground">{String(school.phone)}</p> : null}
            </div>
          </div>
          <div className="text-right">
            <p className="text-xs font-semibold uppercase tracking-widest text-muted-foreground">Receipt</p>
            <p className="font-mono font-semibold" data-testid="receipt-number">
              {payment.receipt_number || '—'}
            </p>
          </div>
        </header>
        <dl className="grid gap-4 sm:grid-cols-2">
          <Fact term="Student">{studentName(payment.students, '')}</Fact>
          {invoice ? (
            <Fact term="Invoice">{invoice.reference ?? '—'}</Fact>
          ) : (
            <Fact term="Term">{term?.name || '—'}</Fact>
          )}
          <Fact term="Payment date">{paymentDate(payment, 'en')}</Fact>
          <Fact term="Method">{methodLabel(payment.method)}</Fact>
          {note ? (
            <Fact term="Note" wide>
              {note}
            </Fact>
          ) : null}
        </dl>
        <div className="rounded-lg bg-muted/40 p-5 text-center">
          <p className="text-xs uppercase tracking-wide text-muted-foreground">Amount paid</p>
          <p className="mt-1 text-3xl font-bold tabular-nums" data-testid="receipt-amount">
            {formatMoney(amountOf(payment.amount))}
          </p>
        </div>
        <dl className="grid gap-4 sm:grid-cols-3">
          <Fact term={invoice ? 'Invoice total' : 'Term total billed'}>
            <span data-testid="receipt-billed">{formatMoney(summary.billed)}</span>
          </Fact>
          <Fact term="Paid to date">
            <span data-testid="receipt-paid-to-date">{formatMoney(summary.paidToDate)}</span>
          </Fact>
          <Fact term="Balance after this payment">
            <span data-testid="receipt-balance">{formatMoney(Math.max(summary.balanceAfter, 0))}</span>
          </Fact>
        </dl>
        <p className="border-t pt-4 text-center text-xs text-muted-foreground">
          Issued by {schoolName || 'the school'} · Keep this receipt as proof of payment.
        </p>
      </article>
    </div>
  )
}

export const component = ReceiptPage
