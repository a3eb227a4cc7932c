/** Subjects' coverage figures, filters and CSV, as pure functions of the rows read. */
import { csvText } from '../../data/values/csv'
import type { Row } from '../../data/schema/database'
import type { ClassCount } from './class-insights'

export interface SubjectCoverage {
  classes: number
  classNames: string[]
  teachers: string[]
  students: number
}

/** The input as a number, or 1 when it is 0, blank, negative or not a number. */
export function normaliseCoefficient(input: unknown): number {
  const value = typeof input === 'string' && input.trim() === '' ? NaN : Number(input)
  return Number.isFinite(value) && value > 0 ? value : 1
}

/** Where a subject is taught: the class's name and the teacher's, where the read embeds them. */
export type SubjectPlacement = Pick<Row<'class_subjects'>, 'subject_id' | 'class_id'> & {
  classes?: Pick<Row<'classes'>, 'name'> | null
  teachers?: Pick<Row<'teachers'>, 'full_name'> | null
}

/** What the subjects list filters, shows and exports of a subject. */
export type SubjectListRow = Pick<Row<'subjects'>, 'id' | 'name' | 'code' | 'coefficient'>

/** Learner placements: a student in two classes that take the subject counts twice. */
export function buildSubjectCoverage(
  classSubjects: readonly SubjectPlacement[],
  enrolmentCounts: readonly ClassCount[],
): Map<string, SubjectCoverage> {
  const enrolled = new Map<string, number>()
  for (const row of enrolmentCounts) enrolled.set(row.class_id, (enrolled.get(row.class_id) ?? 0) + row.count)
  const coverage = new Map<string, SubjectCoverage>()
  for (const row of classSubjects) {
    if (!row.subject_id) continue
    const key = row.subject_id
    const entry = coverage.get(key) ?? { classes: 0, classNames: [], teachers: [], students: 0 }
    entry.classes += 1
    const className = row.classes?.name
    if (className) entry.classNames.push(className)
    const teacher = row.teachers?.full_name
    if (teacher && !entry.teachers.includes(teacher)) entry.teachers.push(teacher)
    entry.students += enrolled.get(row.class_id) ?? 0
    coverage.set(key, entry)
  }
  return coverage
}

export type CoverageFilter = 'all' | 'assigned' | 'unassigned' | 'no-teacher'

const EMPTY: SubjectCoverage = { classes: 0, classNames: [], teachers: [], students: 0 }

export function coverageOf(coverage: ReadonlyMap<string, SubjectCoverage>, subjectId: string): SubjectCoverage {
  return coverage.get(subjectId) ?? EMPTY
}

export function filterSubjects<S extends Omit<SubjectListRow, 'coefficient'>>(
  subjects: readonly S[],
  coverage: ReadonlyMap<string, SubjectCoverage>,
  search: string,
  filter: CoverageFilter,
): S[] {
  const needle = search.trim().toLowerCase()
  return subjects.filter((subject) => {
    const cover = coverageOf(coverage, subject.id)
    if (filter === 'assigned' && cover.classes === 0) return false
    if (filter === 'unassigned' && cover.classes > 0) return false
    if (filter === 'no-teacher' && cover.teachers.length > 0) return false
    if (!needle) return true
    const text = [subject.name, subject.code ?? '', cover.teachers.join(' '), cover.classNames.join(' ')].join(' ')
    return text.toLowerCase().includes(needle)
  })
}

export const SUBJECTS_CSV_HEADER = [
  'Subject',
  'Code',
  'Coefficient',
  'Classes',
  'Teachers',
  'Learners reached',
] as const

export function subjectsCsv(
  subjects: readonly SubjectListRow[],
  coverage: ReadonlyMap<string, SubjectCoverage>,
): string {
  return csvText(
    SUBJECTS_CSV_HEADER,
    subjects.map((subject) => {
      const cover = coverageOf(coverage, subject.id)
      return [
        subject.name,
        subject.code,
        subject.coefficient,
        cover.classes,
        cover.teachers.join(' | '),
        cover.students,
      ]
    }),
  )
}

/** The first two teachers' names and how many more: "A, B +2"; a dash for none. */
export function teacherSummary(names: readonly string[]): string {
  if (names.length === 0) return '—'
  const shown = names.slice(0, 2).join(', ')
  return names.length > 2 ? `${shown} +${names.length - 2}` : shown
}
