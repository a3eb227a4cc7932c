import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { BookOpen, Plus, Trash2 } from 'lucide-react'
import { errorText } from '../../core/error-text'
import { useProfile, useRole } from '../../data/hooks/profile'
import { Button } from '../../ui/button'
import { Card, CardContent } from '../../ui/card'
import { EmptyState } from '../../ui/empty-state'
import { ReadProblem } from '../../ui/needs-connection'
import { PageHeader } from '../../ui/page-header'
import { toast } from '../../ui/toaster'
import { AddResourceDialog } from './library/add-resource-dialog'
import { openResource, useDeleteResource, useLibraryResources } from './library/library-hooks'
import type { LibraryResource } from './library/library-hooks'
import { canDeleteResource, canManageLibrary, resourceLabel } from './library/library-model'
import { useConfirm } from '../../ui/confirm-dialog'

export function LibraryPage() {
  const { t } = useTranslation()
  const { data: profile } = useProfile()
  const { role } = useRole()
  const manager = canManageLibrary(role)
  const { data: resources, isLoading, error, refetch } = useLibraryResources(profile?.school_id)
  const remove = useDeleteResource()
  const { confirm, dialog } = useConfirm()
  const [open, setOpen] = useState(false)

  const confirmDelete = async (resource: LibraryResource) => {
    if (
      !(await confirm({
        title: t('app.library.confirmDelete', { title: resource.title }),
        body: t('common.confirm.cannotUndo'),
      }))
    )
      return
    remove.mutate(resource, {
      onSuccess: () => toast.success(t('app.library.toast.deleted')),
      onError: (error) => toast.error(errorText(error, t('app.library.toast.deleteFailed'))),
    })
  }

  const openFile = (resource: LibraryResource) => {
    openResource(resource.file_url).catch((error: unknown) =>
      toast.error(errorText(error, t('app.library.toast.openFailed'))),
    )
  }

  const list = resources ?? []
  return (
    <div className="space-y-6">
      {dialog}
      <PageHeader
        title={t('app.library.title')}
        description={t('app.library.subtitle')}
        action={
          manager ? (
            <Button onClick={() => setOpen(true)}>
              <Plus className="mr-2 h-4 w-4" />
              {t('app.library.addResource')}
            </Button>
          ) : null
        }
      />
      {manager ? <AddResourceDialog open={open} onOpenChange={setOpen} onDone={() => setOpen(false)} /> : null}
      {isLoading ? null : error ? (
        <ReadProblem error={error} onRetry={() => void refetch()} />
      ) : list.length === 0 ? (
        <EmptyState
          title={t('app.library.empty.title')}
          hint={t(manager ? 'app.library.empty.hintManage' : 'app.library.empty.hintView')}
        />
      ) : (
        <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-3" data-testid="library-grid">
          {list.map((resource) => (
            <Card key={resource.id} data-testid="library-card">
              <CardContent className="flex h-full flex-col gap-2 p-4">
                <div className="flex items-center gap-2">
                  <BookOpen className="h-4 w-4 shrink-0 text-primary" />
                  <p className="truncate font-semibold">{resource.title}</p>
                </div>
                <p className="text-xs text-muted-foreground">{resourceLabel(resource) ?? t('app.library.general')}</p>
                {resource.description ? <p className="line-clamp-2 text-sm">{resource.description}</p> : null}
                <div className="mt-auto flex items-center justify-between pt-2">
                  <Button variant="outline" size="sm" onClick={() => openFile(resource)}>
                    {t('app.library.open')}
                  </Button>
                  {canDeleteResource(role, profile?.id, resource) ? (
                    <Button
                      variant="ghost"
                      size="icon"
                      aria-label={t('common.delete')}
                      onClick={() => void confirmDelete(resource)}
                    >
                      <Trash2 className="h-4 w-4" />
                    </Button>
                  ) : null}
                </div>
              </CardContent>
            </Card>
          ))}
        </div>
      )}
    </div>
  )
}

export const component = LibraryPage
