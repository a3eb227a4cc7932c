import { useDefinedQuery } from '../../../data/hooks/table-hooks'
import { announcementsWithClass } from '../queries'

/**
 * Every announcement the reader may see, newest first. Which ones that is, the backend's access
 * rules decide (in the desktop shell, what the pull brought under those rules).
 */
export function useAnnouncements() {
  return useDefinedQuery(announcementsWithClass)
}
