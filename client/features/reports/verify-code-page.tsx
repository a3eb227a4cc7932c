import { Link, useParams } from '@tanstack/react-router'
import { CircleCheck, CircleX } from 'lucide-react'
import { tooManyAttemptsText } from '../../accounts/invite-signup/invite-preview'
import { BRAND_LOGO_URL } from '../../core/brand/brand-images'
import { errorText } from '../../core/error-text'
import { Card, CardContent } from '../../ui/card'
import { ReadProblem } from '../../ui/needs-connection'
import { RateLimitedError, useVerifyStudentCode } from './verification'

// Public and fixed English: it shows only what the verification procedure answers (a failure is said
// in the interface language).
export function VerifyCodePage() {
  const { code = '' } = useParams({ strict: false })
  const verification = useVerifyStudentCode(code)
  const student = verification.data
  const limited = verification.error instanceof RateLimitedError

  return (
    <main className="flex min-h-screen flex-col items-center gap-8 bg-background px-4 py-12">
      <Link to="/" className="flex items-center gap-2 font-semibold">
        <img src={BRAND_LOGO_URL} alt="Talvo Lumenfold logo" className="size-8" />
        Talvo Lumenfold
      </Link>
      <Card className="w-full max-w-md">
        <CardContent className="space-y-4 p-8 text-center" data-testid="verification">
          {verification.isLoading ? (
            <p className="text-muted-foreground">Checking…</p>
          ) : limited ? (
            <p role="alert">{errorText(verification.error, tooManyAttemptsText())}</p>
          ) : verification.error ? (
            // A check that could not run is no verdict: never "Not verified".
            <ReadProblem error={verification.error} onRetry={() => void verification.refetch()} />
          ) : !student ? (
            <>
              <CircleX className="mx-auto size-12 text-destructive" aria-hidden />
              <h1 className="text-xl font-bold">Not verified</h1>
              <p className="text-sm text-muted-foreground">
                This code doesn't match any record. It may be mistyped, or the document isn't genuine.
              </p>
            </>
          ) : (
            <>
              <CircleCheck className="mx-auto size-12 text-primary" aria-hidden />
              <h1 className="text-xl font-bold">
                {student.first_name} {student.last_name}
              </h1>
              <p className="text-muted-foreground">{student.grade_level || '—'}</p>
              <div className="space-y-1 rounded-lg border p-4 text-left text-sm">
                <p>
                  <span className="text-muted-foreground">School:</span> {student.school_name}
                </p>
                <p>
                  <span className="text-muted-foreground">Status:</span>{' '}
                  {student.status === 'active' ? (
                    <span className="font-medium text-primary">Active student</span>
                  ) : (
                    <span className="font-medium text-destructive">Inactive</span>
                  )}
                </p>
              </div>
              <p className="text-xs text-muted-foreground">
                This confirms the record is genuine and issued by the school above via Talvo Lumenfold.
              </p>
            </>
          )}
        </CardContent>
      </Card>
    </main>
  )
}

export const component = VerifyCodePage
