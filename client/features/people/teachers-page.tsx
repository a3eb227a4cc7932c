import { TeachersPage } from './teachers/teachers-page'

export { TeachersPage }
export const component = TeachersPage
