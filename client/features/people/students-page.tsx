import { StudentsPage } from './students/students-page'

export { StudentsPage }
export const component = StudentsPage
