import { TeacherProfilePage } from './teachers/teacher-profile-page'

export { TeacherProfilePage }
export const component = TeacherProfilePage
