import type { Student } from '../students/student-model'

export interface DuplicateGroup {
  key: string
  students: Student[]
}

/** Trimmed names joined by one space, lower-cased, white-space runs folded; nothing else folded. */
export function studentNameKey(student: Pick<Student, 'first_name' | 'last_name'>): string {
  return `${(student.first_name ?? '').trim()} ${(student.last_name ?? '').trim()}`.toLowerCase().replace(/\s+/g, ' ')
}

/** Keys shared by two or more students, in order of first appearance; members in list order. */
export function groupDuplicates(students: readonly Student[]): DuplicateGroup[] {
  const byKey = new Map<string, Student[]>()
  for (const student of students) {
    const key = studentNameKey(student)
    const members = byKey.get(key)
    if (members) members.push(student)
    else byKey.set(key, [student])
  }
  return [...byKey].filter(([, members]) => members.length > 1).map(([key, members]) => ({ key, students: members }))
}

export type MergeCall = (pair: { keeperId: string; loserId: string }) => Promise<void>

export interface MergeOutcome {
  merged: number
  error: unknown
}

/** Merges every other record of the group into the keeper, one call at a time, stopping at the first failure. */
export async function mergeGroup(group: DuplicateGroup, keeperId: string, merge: MergeCall): Promise<MergeOutcome> {
  let merged = 0
  for (const loser of group.students) {
    if (loser.id === keeperId) continue
    try {
      await merge({ keeperId, loserId: loser.id })
    } catch (error) {
      return { merged, error }
    }
    merged += 1
  }
  return { merged, error: null }
}
