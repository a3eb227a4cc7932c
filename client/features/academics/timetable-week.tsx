// The chosen class's week: a card per day, Monday first, with its periods and a way to add one.
import { useTranslation } from 'react-i18next'
import { Clock, Pencil, Plus, Trash2 } from 'lucide-react'
import { DAY_NAMES, formatTime } from '../../data/hooks/core-queries'
import { Button } from '../../ui/button'
import { Card } from '../../ui/card'
import { slotsOnDay } from './timetable-form'
import { WEEK_ORDER, type TimetableSlot } from './timetable-rules'

interface SlotActions {
  onAdd: (day: number) => void
  onEdit: (slot: TimetableSlot) => void
  onRemove: (slot: TimetableSlot) => void
}

export function TimetableWeek({ classSlots, ...actions }: { classSlots: readonly TimetableSlot[] } & SlotActions) {
  return (
    <div className="grid gap-4 md:grid-cols-2 xl:grid-cols-4">
      {WEEK_ORDER.map((day) => (
        <DayCard key={day} day={day} slots={slotsOnDay(classSlots, day)} {...actions} />
      ))}
    </div>
  )
}

function DayCard({ day, slots, onAdd, onEdit, onRemove }: { day: number; slots: TimetableSlot[] } & SlotActions) {
  const { t } = useTranslation()
  const dayName = DAY_NAMES[day] ?? ''
  return (
    <Card className="space-y-3 p-4" data-testid={`day-${dayName}`}>
      <div className="flex items-center justify-between">
        <h2 className="font-semibold">{dayName}</h2>
        <Button
          variant="ghost"
          size="icon"
          aria-label={t('app.timetable.addPeriodOn', { day: dayName })}
          onClick={() => onAdd(day)}
        >
          <Plus />
        </Button>
      </div>
      {slots.length === 0 ? (
        <button
          type="button"
          className="w-full rounded-lg border border-dashed p-4 text-sm text-muted-foreground hover:bg-accent"
          onClick={() => onAdd(day)}
        >
          {t('app.timetable.noPeriodsClickToAdd')}
        </button>
      ) : (
        slots.map((slot) => (
          <PeriodCard key={slot.id} slot={slot} onEdit={() => onEdit(slot)} onRemove={() => onRemove(slot)} />
        ))
      )}
    </Card>
  )
}

function PeriodCard({ slot, onEdit, onRemove }: { slot: TimetableSlot; onEdit: () => void; onRemove: () => void }) {
  const { t } = useTranslation()
  return (
    <div className="rounded-lg border p-3 text-sm" data-testid="period">
      <div className="flex items-start justify-between gap-2">
        <div className="min-w-0">
          <p className="font-medium">{slot.subjects?.name ?? t('app.timetable.untitledPeriod')}</p>
          <p className="text-xs text-muted-foreground">
            {slot.teachers?.full_name ?? t('app.timetable.unassigned')}
            {slot.room ? ` · ${slot.room}` : ''}
          </p>
          <p className="mt-1 flex items-center gap-1 text-xs text-muted-foreground">
            <Clock className="size-3" />
            {formatTime(slot.start_time)} – {formatTime(slot.end_time)}
          </p>
        </div>
        <div className="flex shrink-0">
          <Button variant="ghost" size="icon" aria-label={t('app.timetable.editPeriod')} onClick={onEdit}>
            <Pencil />
          </Button>
          <Button variant="ghost" size="icon" aria-label={t('app.timetable.removePeriod')} onClick={onRemove}>
            <Trash2 />
          </Button>
        </div>
      </div>
    </div>
  )
}
