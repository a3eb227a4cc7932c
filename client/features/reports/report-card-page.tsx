import { DetailSkeleton } from '../../ui/skeletons'
import { ReportCardHero } from './report-card-hero'
import { ReportCardSheet } from './report-card-sheet'
import { ReportCardStats } from './report-card-stats'
import { useReportCard } from './use-report-card'

// Fixed English in both languages: a report card is a document, not a screen.
export function ReportCardPage() {
  const card = useReportCard()

  if (card.loading) return <DetailSkeleton />
  if (!card.student)
    return (
      <p className="py-12 text-center text-muted-foreground">This report card is not available for your account.</p>
    )

  return (
    <div className="space-y-6">
      <ReportCardHero card={card} />
      {!card.term ? (
        <p className="text-muted-foreground">Create an academic term in Academic settings first.</p>
      ) : (
        <>
          <ReportCardStats card={card} />
          <ReportCardSheet card={card} term={card.term} />
        </>
      )}
    </div>
  )
}

export const component = ReportCardPage
