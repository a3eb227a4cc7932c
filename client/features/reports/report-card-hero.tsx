// The report card's screen-only top: the way back, the student's line, the term choice and printing.
import { Link } from '@tanstack/react-router'
import { Button } from '../../ui/button'
import { HeroBand } from '../../ui/hero-band'
import { Label } from '../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import type { ReportCard } from './use-report-card'

export function ReportCardHero({ card }: { card: ReportCard }) {
  return (
    <div className="no-print space-y-6">
      <Button asChild variant="ghost">
        {card.family ? (
          <Link to="/dashboard">Back</Link>
        ) : (
          <Link to="/students/$studentId" params={{ studentId: card.studentId }}>
            Back to student
          </Link>
        )}
      </Button>
      <HeroBand
        eyebrow="Report card"
        title={card.name}
        subtitle={card.figures.subtitle}
        actions={
          <>
            <div className="space-y-1">
              <Label htmlFor="report-term" className="text-white/80">
                Term
              </Label>
              <Select value={card.termId} onValueChange={card.chooseTerm}>
                <SelectTrigger id="report-term" className="w-48 bg-white text-foreground">
                  <SelectValue placeholder="Select term" />
                </SelectTrigger>
                <SelectContent>
                  {card.terms.map((t) => (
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
  )
}
