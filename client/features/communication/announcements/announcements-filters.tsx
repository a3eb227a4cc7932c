import { useTranslation } from 'react-i18next'
import { Search } from 'lucide-react'
import { Input } from '../../../ui/input'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../../ui/select'
import { AUDIENCE_LABEL_KEYS, AUDIENCES, CATEGORIES } from './announcement-model'
import type { AnnouncementFilters as Filters } from './use-announcements-page'

/** Search text, category and audience that narrow the page's list. */
export function AnnouncementsFilters({ filters }: { filters: Filters }) {
  const { t } = useTranslation()
  return (
    <div className="flex flex-col gap-3 sm:flex-row">
      <div className="relative flex-1">
        <Search className="absolute left-3 top-2.5 h-4 w-4 text-muted-foreground" />
        <Input
          className="pl-9"
          value={filters.search}
          placeholder={t('app.announcements.searchPlaceholder')}
          onChange={(event) => filters.setSearch(event.target.value)}
        />
      </div>
      <Select value={filters.category} onValueChange={filters.setCategory}>
        <SelectTrigger className="sm:w-48" aria-label={t('app.announcements.filters.category')}>
          <SelectValue placeholder={t('app.announcements.filters.category')} />
        </SelectTrigger>
        <SelectContent>
          <SelectItem value="all">{t('app.announcements.filters.allCategories')}</SelectItem>
          {CATEGORIES.map((c) => (
            <SelectItem key={c} value={c}>
              {t(`app.announcements.categories.${c}`)}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
      <Select value={filters.audience} onValueChange={filters.setAudience}>
        <SelectTrigger className="sm:w-48" aria-label={t('app.announcements.filters.audience')}>
          <SelectValue placeholder={t('app.announcements.filters.audience')} />
        </SelectTrigger>
        <SelectContent>
          <SelectItem value="all">{t('app.announcements.filters.allAudiences')}</SelectItem>
          {AUDIENCES.map((a) => (
            <SelectItem key={a} value={a}>
              {t(AUDIENCE_LABEL_KEYS[a])}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </div>
  )
}
