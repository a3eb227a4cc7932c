import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { useProfile } from '../../../data/hooks/profile'
import { Button } from '../../../ui/button'
import { Input } from '../../../ui/input'
import { ReadProblem } from '../../../ui/needs-connection'
import { toast } from '../../../ui/toaster'
import { MessageBubble } from './message-bubble'
import { useSendSupportMessage, useSupportThread } from './messaging-hooks'
import { sendFailureText } from './send-failure'

/** The school's conversation with the platform's staff, for the settings page. */
export function SupportChat({ schoolId }: { schoolId: string | null | undefined }) {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const { data: messages, isLoading, error, refetch } = useSupportThread(schoolId)
  const send = useSendSupportMessage()
  const [text, setText] = useState('')
  const list = messages ?? []

  return (
    <section className="rounded-lg border" data-testid="support-chat">
      <div className="border-b px-4 py-3 font-semibold">{t('app.settings.support.title')}</div>
      <div className="min-h-[140px] max-h-[320px] space-y-3 overflow-y-auto p-4">
        {isLoading ? null : error ? (
          <ReadProblem error={error} onRetry={() => void refetch()} />
        ) : list.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.settings.support.empty')}</p>
        ) : (
          list.map((message) => {
            const mine = message.sender_id === profile?.id
            const heading = mine ? null : (
              <p className="mb-1 text-[10px] font-semibold uppercase tracking-wide text-muted-foreground">
                {t('app.settings.support.staffLabel')}
              </p>
            )
            return (
              <MessageBubble
                key={message.id}
                mine={mine}
                body={message.body}
                createdAt={message.created_at}
                heading={heading}
              />
            )
          })
        )}
      </div>
      <form
        className="flex gap-2 border-t p-3"
        onSubmit={(event) => {
          event.preventDefault()
          const body = text.trim()
          if (!body || send.isPending) return
          send.mutate(body, {
            onSuccess: () => setText(''),
            onError: (failure) => toast.error(sendFailureText(failure, t)),
          })
        }}
      >
        <Input
          value={text}
          placeholder={t('app.settings.support.placeholder')}
          onChange={(event) => setText(event.target.value)}
        />
        <Button type="submit" size="sm" disabled={send.isPending || !text.trim()}>
          {t('app.settings.support.send')}
        </Button>
      </form>
    </section>
  )
}
