import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { CalendarDays, ChevronLeft, ChevronRight } from 'lucide-react'
import { Button } from '../../ui/button'
import { Calendar } from '../../ui/calendar'
import { cn } from '../../ui/cn'
import { Popover, PopoverContent, PopoverTrigger } from '../../ui/popover'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { useInterfaceLanguage } from './interface-language'
import {
  SCHEDULE_MODES,
  buildScheduleRange,
  localMidnight,
  scheduleRangeLabel,
  shiftScheduleAnchor,
  type ScheduleMode,
} from './schedule-range'

export interface ScheduleRangePickerProps {
  anchor: Date
  mode: ScheduleMode
  onAnchorChange: (date: Date) => void
  onModeChange: (mode: ScheduleMode) => void
  className?: string
}

const MODE_KEYS: Record<ScheduleMode, string> = {
  day: 'dashboard.range.day',
  week: 'dashboard.range.week',
  next7: 'dashboard.range.next7',
}

export function ScheduleRangePicker({
  anchor,
  mode,
  onAnchorChange,
  onModeChange,
  className,
}: ScheduleRangePickerProps) {
  const { t } = useTranslation()
  const language = useInterfaceLanguage()
  const [open, setOpen] = useState(false)
  const label = scheduleRangeLabel(buildScheduleRange(anchor, mode), language)

  return (
    <div className={cn('flex flex-wrap items-center gap-2', className)}>
      <div className="flex items-center rounded-lg border">
        <Button
          variant="ghost"
          size="icon"
          aria-label={t('dashboard.range.previous')}
          onClick={() => onAnchorChange(shiftScheduleAnchor(anchor, mode, -1))}
        >
          <ChevronLeft />
        </Button>
        <Popover open={open} onOpenChange={setOpen}>
          <PopoverTrigger asChild>
            <Button variant="ghost" size="sm" data-testid="schedule-range-label">
              <CalendarDays />
              {label}
            </Button>
          </PopoverTrigger>
          <PopoverContent align="end" className="w-auto p-0">
            <Calendar
              mode="single"
              selected={anchor}
              defaultMonth={anchor}
              autoFocus
              onSelect={(date) => {
                if (date) onAnchorChange(localMidnight(date))
              }}
            />
          </PopoverContent>
        </Popover>
        <Button
          variant="ghost"
          size="icon"
          aria-label={t('dashboard.range.next')}
          onClick={() => onAnchorChange(shiftScheduleAnchor(anchor, mode, 1))}
        >
          <ChevronRight />
        </Button>
      </div>
      <Select value={mode} onValueChange={(value) => onModeChange(value as ScheduleMode)}>
        <SelectTrigger className="w-[9.5rem]" aria-label={t('dashboard.range.label')}>
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          {SCHEDULE_MODES.map((value) => (
            <SelectItem key={value} value={value}>
              {t(MODE_KEYS[value])}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
      <Button variant="outline" size="sm" onClick={() => onAnchorChange(localMidnight(new Date()))}>
        {t('dashboard.range.today')}
      </Button>
    </div>
  )
}
