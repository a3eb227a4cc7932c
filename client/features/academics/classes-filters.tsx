import { useTranslation } from 'react-i18next'
import { DAY_NAMES } from '../../data/hooks/core-queries'
import type { Row } from '../../data/schema/database'
import { FilterBar, FilterSelect, type ListView } from '../../ui/list-controls'
import { SelectItem } from '../../ui/select'
import type { ClassFilters } from './class-insights'
import { TeacherItems } from './page-parts'

/** Search, day and teacher filters over the classes list, and the table/card switch. */
export function ClassesFilters({
  filters,
  onChange,
  teachers,
  view,
  onViewChange,
}: {
  filters: ClassFilters
  onChange: (filters: ClassFilters) => void
  teachers: readonly Pick<Row<'teachers'>, 'id' | 'full_name'>[] | undefined
  view: ListView
  onViewChange: (view: ListView) => void
}) {
  const { t } = useTranslation()
  return (
    <FilterBar
      search={filters.search}
      searchPlaceholder={t('app.classes.searchPlaceholder')}
      onSearch={(search) => onChange({ ...filters, search })}
      view={view}
      onViewChange={onViewChange}
      viewLabels={{ table: t('app.classes.tableView'), cards: t('app.classes.cardView') }}
    >
      <FilterSelect label={t('app.classes.day')} value={filters.day} onChange={(day) => onChange({ ...filters, day })}>
        <SelectItem value="all">{t('app.classes.allDays')}</SelectItem>
        {DAY_NAMES.map((name, day) => (
          <SelectItem key={name} value={String(day)}>
            {name}
          </SelectItem>
        ))}
        <SelectItem value="none">{t('app.classes.noFixedDay')}</SelectItem>
      </FilterSelect>
      <FilterSelect
        label={t('app.classes.teacher')}
        className="w-52"
        value={filters.teacher}
        onChange={(teacher) => onChange({ ...filters, teacher })}
      >
        <SelectItem value="all">{t('app.classes.allTeachers')}</SelectItem>
        <TeacherItems teachers={teachers} noneValue="unassigned" noneLabel={t('app.classes.unassigned')} />
      </FilterSelect>
    </FilterBar>
  )
}
