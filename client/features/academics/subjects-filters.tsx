import { useTranslation } from 'react-i18next'
import { FilterBar, FilterSelect, type ListView } from '../../ui/list-controls'
import { SelectItem } from '../../ui/select'
import type { CoverageFilter } from './subject-coverage'

const COVERAGE_FILTERS: { value: CoverageFilter; key: string }[] = [
  { value: 'all', key: 'app.subjects.coverageAll' },
  { value: 'assigned', key: 'app.subjects.coverageAssigned' },
  { value: 'unassigned', key: 'app.subjects.coverageUnassigned' },
  { value: 'no-teacher', key: 'app.subjects.coverageNoTeacher' },
]

/** Search and the coverage filter over the subjects list, and the table/card switch. */
export function SubjectsFilters({
  search,
  onSearch,
  filter,
  onFilter,
  view,
  onViewChange,
}: {
  search: string
  onSearch: (search: string) => void
  filter: CoverageFilter
  onFilter: (filter: CoverageFilter) => void
  view: ListView
  onViewChange: (view: ListView) => void
}) {
  const { t } = useTranslation()
  return (
    <FilterBar
      search={search}
      searchPlaceholder={t('app.subjects.searchPlaceholder')}
      onSearch={onSearch}
      view={view}
      onViewChange={onViewChange}
      viewLabels={{ table: t('app.subjects.tableView'), cards: t('app.subjects.cardView') }}
    >
      <FilterSelect
        label={t('app.subjects.coverage')}
        className="w-56"
        value={filter}
        onChange={(value) => onFilter(value as CoverageFilter)}
      >
        {COVERAGE_FILTERS.map((option) => (
          <SelectItem key={option.value} value={option.value}>
            {t(option.key)}
          </SelectItem>
        ))}
      </FilterSelect>
    </FilterBar>
  )
}
