import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { useRole } from '../../data/hooks/profile'
import { cn } from '../../ui/cn'
import { EmptyState } from '../../ui/empty-state'
import { ReadProblem } from '../../ui/needs-connection'
import { PageHeader } from '../../ui/page-header'
import { ThreadPane } from './messaging/thread-pane'
import { useMessagingContacts, useUnreadByContact } from './messaging/messaging-hooks'

const HINT_ROLES = new Set(['parent', 'teacher', 'admin'])

export function MessagesPage() {
  const { t } = useTranslation()
  const { role } = useRole()
  const { data: contacts, isLoading, error, refetch } = useMessagingContacts()
  const { data: unread } = useUnreadByContact(contacts)
  const [selectedId, setSelectedId] = useState('')
  const selected = contacts.find((contact) => contact.profileId === selectedId) ?? contacts[0]

  return (
    <div className="space-y-6">
      <PageHeader
        title={t('app.messages.title')}
        description={t(role === 'parent' ? 'app.messages.subtitle.parent' : 'app.messages.subtitle.other')}
      />
      {isLoading ? null : error ? (
        <ReadProblem error={error} onRetry={refetch} />
      ) : contacts.length === 0 || !selected ? (
        <EmptyState
          title={t('app.messages.empty.title')}
          hint={t(`app.messages.emptyHint.${role && HINT_ROLES.has(role) ? role : 'other'}`)}
        />
      ) : (
        <div className="flex flex-col gap-4 md:flex-row">
          <nav className="flex flex-col gap-1 md:w-[280px] md:shrink-0" aria-label={t('app.messages.title')}>
            {contacts.map((contact) => {
              const count = unread[contact.profileId] ?? 0
              return (
                <button
                  key={contact.profileId}
                  type="button"
                  data-testid="message-contact"
                  onClick={() => setSelectedId(contact.profileId)}
                  className={cn(
                    'flex items-center gap-3 rounded-lg border px-3 py-2 text-left hover:bg-muted',
                    contact.profileId === selected.profileId && 'border-primary bg-primary/10',
                  )}
                >
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-sm font-medium">{contact.name}</span>
                    <span className="block truncate text-xs text-muted-foreground">{contact.subtitle}</span>
                  </span>
                  {count > 0 ? (
                    <span
                      data-testid="unread-badge"
                      className="flex h-5 min-w-5 items-center justify-center rounded-full bg-primary px-1.5 text-xs text-primary-foreground"
                    >
                      {count}
                    </span>
                  ) : null}
                </button>
              )
            })}
          </nav>
          <ThreadPane key={selected.profileId} contact={selected} />
        </div>
      )}
    </div>
  )
}

export const component = MessagesPage
