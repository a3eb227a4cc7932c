import { useTableQuery } from '../../../data/table-hooks'
import type { EmbedSpec } from '../../../data/embed-local'
import type { Announcement } from './announcement-model'

const CLASS_NAME: EmbedSpec = {
  key: 'classes',
  table: 'classes',
  cardinality: 'one',
  localKey: 'class_id',
  select: ['name'],
}

/**
 * Every announcement the reader may see, newest first. Which ones that is, the backend's access
 * rules decide (in the desktop shell, what the pull brought under those rules).
 */
export function useAnnouncements() {
  return useTableQuery<Announcement>('announcements', {
    select: '*, classes(name)',
    order: { column: 'published_at', ascending: false },
    embeds: [CLASS_NAME],
  })
}
