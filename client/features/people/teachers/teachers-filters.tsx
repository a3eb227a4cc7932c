// The search, subject and account filters over the teachers list, and its table/card switch.
import { useTranslation } from 'react-i18next'
import { FilterBar, FilterSelect } from '../../../ui/list-controls'
import { SelectItem } from '../../../ui/select'
import type { TeacherFilters } from './teacher-model'
import type { TeachersPageData } from './use-teachers-page'

export function TeachersFilters({ page }: { page: TeachersPageData }) {
  const { t } = useTranslation()
  const { list } = page
  return (
    <FilterBar
      search={list.search}
      searchPlaceholder={t('app.teachers.search')}
      onSearch={list.setSearch}
      view={list.view}
      onViewChange={list.setView}
      viewLabels={{ table: t('app.teachers.viewTable'), cards: t('app.teachers.viewCards') }}
    >
      <FilterSelect label={t('app.teachers.subject')} value={page.subject} onChange={page.setSubject}>
        <SelectItem value="all">{t('app.teachers.allSubjects')}</SelectItem>
        {page.subjects.map((option) => (
          <SelectItem key={option} value={option}>
            {option}
          </SelectItem>
        ))}
      </FilterSelect>
      <FilterSelect
        label={t('app.teachers.account')}
        value={page.account}
        onChange={(value) => page.setAccount(value as TeacherFilters['account'])}
      >
        <SelectItem value="all">{t('app.teachers.allAccounts')}</SelectItem>
        <SelectItem value="active">{t('app.teachers.portalActive')}</SelectItem>
        <SelectItem value="pending">{t('app.teachers.invitePending')}</SelectItem>
      </FilterSelect>
    </FilterBar>
  )
}
