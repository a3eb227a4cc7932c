// The search, grade and status filters over the students list, and its table/card switch.
import { useTranslation } from 'react-i18next'
import { FilterBar, FilterSelect } from '../../../ui/list-controls'
import { SelectItem } from '../../../ui/select'
import type { StudentsPageData } from './use-students-page'

export function StudentsFilters({ page }: { page: StudentsPageData }) {
  const { t } = useTranslation()
  const { list } = page
  return (
    <FilterBar
      search={list.search}
      searchPlaceholder={t('students.search')}
      onSearch={list.setSearch}
      view={list.view}
      onViewChange={list.setView}
      viewLabels={{ table: t('students.viewTable'), cards: t('students.viewCards') }}
    >
      <FilterSelect label={t('students.grade')} value={page.grade} onChange={page.setGrade}>
        <SelectItem value="all">{t('students.allGrades')}</SelectItem>
        {page.grades.map((option) => (
          <SelectItem key={option} value={option}>
            {option}
          </SelectItem>
        ))}
      </FilterSelect>
      <FilterSelect label={t('students.status')} value={page.status} onChange={page.setStatus}>
        <SelectItem value="all">{t('students.allStatuses')}</SelectItem>
        <SelectItem value="active">{t('students.active')}</SelectItem>
        <SelectItem value="inactive">{t('students.inactive')}</SelectItem>
      </FilterSelect>
    </FilterBar>
  )
}
