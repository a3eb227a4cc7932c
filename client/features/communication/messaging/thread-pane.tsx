import { useEffect, useState } from 'react'
import type { KeyboardEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { Send } from 'lucide-react'
import { useProfile, useRole } from '../../../data/hooks/profile'
import { Button } from '../../../ui/button'
import { Textarea } from '../../../ui/textarea'
import { ReadProblem } from '../../../ui/needs-connection'
import { toast } from '../../../ui/toaster'
import { sendFailureText } from './send-failure'
import { SCHOOL_OFFICE_ID } from './contacts'
import { MessageBubble } from './message-bubble'
import type { Contact } from './contacts'
import {
  useAdminParentThread,
  useMarkRead,
  useMessagesThread,
  useSendMessage,
  useSendToSchool,
} from './messaging-hooks'

export function ThreadPane({ contact }: { contact: Contact }) {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const { role } = useRole()
  const me = profile?.id ?? ''
  const isOffice = role === 'admin' || contact.profileId === SCHOOL_OFFICE_ID
  const officeParent = role === 'admin' ? contact.profileId : me
  const office = useAdminParentThread(isOffice ? officeParent : '')
  const direct = useMessagesThread(isOffice ? '' : contact.profileId)
  const thread = isOffice ? office : direct
  const messages = thread.data ?? []
  const markRead = useMarkRead()
  const sendMessage = useSendMessage()
  const sendToSchool = useSendToSchool()
  const [text, setText] = useState('')
  const sending = sendMessage.isPending || sendToSchool.isPending

  const { mutate: mark } = markRead
  useEffect(() => {
    mark(contact.profileId)
  }, [contact.profileId, messages.length, mark])

  const send = () => {
    const body = text.trim()
    if (!body || sending) return
    // The text stays in the box until the server has the message; a failure says it was not sent.
    const clear = { onSuccess: () => setText(''), onError: (error: Error) => toast.error(sendFailureText(error, t)) }
    if (role === 'parent' && contact.profileId === SCHOOL_OFFICE_ID) sendToSchool.mutate(body, clear)
    else if (role === 'admin')
      sendMessage.mutate({ recipientId: contact.profileId, body, threadType: 'admin_parent' }, clear)
    else sendMessage.mutate({ recipientId: contact.profileId, body }, clear)
  }

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault()
      send()
    }
  }

  return (
    <div className="flex min-w-0 flex-1 flex-col rounded-lg border">
      <div className="border-b px-4 py-3">
        <p className="font-semibold">{contact.name}</p>
        <p className="text-xs text-muted-foreground">{contact.subtitle}</p>
      </div>
      <div className="min-h-[320px] max-h-[460px] flex-1 space-y-3 overflow-y-auto p-4" data-testid="message-thread">
        {thread.isLoading ? null : thread.error ? (
          <ReadProblem error={thread.error} onRetry={() => void thread.refetch()} />
        ) : messages.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t('app.messages.noMessages')}</p>
        ) : (
          messages.map((message) => (
            <MessageBubble
              key={message.id}
              mine={message.sender_id === me}
              body={message.body}
              createdAt={message.created_at}
            />
          ))
        )}
      </div>
      <form
        className="flex items-end gap-2 border-t p-3"
        onSubmit={(event) => {
          event.preventDefault()
          send()
        }}
      >
        <Textarea
          rows={2}
          value={text}
          placeholder={t('app.messages.placeholder')}
          aria-label={t('app.messages.placeholder')}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <Button
          type="submit"
          size="icon"
          aria-label={t('app.settings.support.send')}
          disabled={!text.trim() || sending}
        >
          <Send className="h-4 w-4" />
        </Button>
      </form>
    </div>
  )
}
