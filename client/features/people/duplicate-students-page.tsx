import { DuplicateStudentsPage } from './duplicates/duplicate-students-page'

export { DuplicateStudentsPage }
export const component = DuplicateStudentsPage
