import type { ReactNode } from 'react'
import { useTranslation } from 'react-i18next'
import { cn } from '../../../ui/cn'
import { formatDateTime } from '../../../data/values/format'

/** One message: the reader's own on the right in the primary colours, others on the left. */
export function MessageBubble({
  mine,
  body,
  createdAt,
  heading,
}: {
  mine: boolean
  body: string
  createdAt: string
  heading?: ReactNode
}) {
  const { i18n } = useTranslation()
  return (
    <div className={cn('flex', mine ? 'justify-end' : 'justify-start')}>
      <div
        className={cn(
          'max-w-[80%] rounded-lg px-3 py-2 text-sm',
          mine ? 'bg-primary text-primary-foreground' : 'bg-muted text-foreground',
        )}
      >
        {heading}
        <p className="whitespace-pre-line break-words">{body}</p>
        <p className="mt-1 text-[10px] opacity-70">{formatDateTime(createdAt, i18n.language)}</p>
      </div>
    </div>
  )
}
