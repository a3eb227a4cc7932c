/** Subjects' coverage figures, filters and CSV, as pure functions of the rows read. */
import { csvText } from '../../data/values/csv'
import type { DataRecord } from '../../data/store/mirror-query'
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

const nameOf = (embed: unknown, member: string): string | null => {
  const value = (embed as DataRecord | null | undefined)?.[member]
  return typeof value === 'string' && value !== '' ? value : null
}

/** Learner placements: a student in two classes that take the subject counts twice. */
export function buildSubjectCoverage(
  classSubjects: readonly DataRecord[],
  enrolmentCounts: readonly ClassCount[],
): Map<string, SubjectCoverage> {
  const enrolled = new Map<string, number>()
  for (const row of enrolmentCounts)
    enrolled.set(String(row.class_id), (enrolled.get(String(row.class_id)) ?? 0) + (Number(row.count) || 0))
  const coverage = new Map<string, SubjectCoverage>()
  for (const row of classSubjects) {
    if (!row.subject_id) continue
    const key = String(row.subject_id)
    const entry = coverage.get(key) ?? { classes: 0, classNames: [], teachers: [], students: 0 }
    entry.classes += 1
    const className = nameOf(row.classes, 'name')
    if (className) entry.classNames.push(className)
    const teacher = nameOf(row.teachers, 'full_name')
    if (teacher && !entry.teachers.includes(teacher)) entry.teachers.push(teacher)
    entry.students += enrolled.get(String(row.class_id)) ?? 0
    coverage.set(key, entry)
  }
  return coverage
}

export type CoverageFilter = 'all' | 'assigned' | 'unassigned' | 'no-teacher'

const EMPTY: SubjectCoverage = { classes: 0, classNames: [], teachers: [], students: 0 }

export function coverageOf(coverage: ReadonlyMap<string, SubjectCoverage>, subjectId: unknown): SubjectCoverage {
  return coverage.get(String(subjectId)) ?? EMPTY
}

export function filterSubjects(
  subjects: readonly DataRecord[],
  coverage: ReadonlyMap<string, SubjectCoverage>,
  search: string,
  filter: CoverageFilter,
): DataRecord[] {
  const needle = search.trim().toLowerCase()
  return subjects.filter((subject) => {
    const cover = coverageOf(coverage, subject.id)
    if (filter === 'assigned' && cover.classes === 0) return false
    if (filter === 'unassigned' && cover.classes > 0) return false
    if (filter === 'no-teacher' && cover.teachers.length > 0) return false
    if (!needle) return true
    const text = [subject.name ?? '', subject.code ?? '', cover.teachers.join(' '), cover.classNames.join(' ')].join(
      ' ',
    )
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

export function subjectsCsv(subjects: readonly DataRecord[], coverage: ReadonlyMap<string, SubjectCoverage>): string {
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
