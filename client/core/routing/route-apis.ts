import { getRouteApi } from '@tanstack/react-router'

// The route handles through which page modules read their parameters and search
// values, without importing the route files that load them.
export const AuthRoute = getRouteApi('/auth')
export const TeacherSignupRoute = getRouteApi('/teacher-signup')
export const StudentSignupRoute = getRouteApi('/student-signup')
export const ParentSignupRoute = getRouteApi('/parent-signup')
export const VerifyCodeRoute = getRouteApi('/verify/$code')
export const AuthenticatedClassesClassIdRoute = getRouteApi('/_authenticated/classes/$classId')
export const AuthenticatedStudentsStudentIdRoute = getRouteApi('/_authenticated/students/$studentId')
export const AuthenticatedTeachersTeacherIdRoute = getRouteApi('/_authenticated/teachers/$teacherId')
export const AuthenticatedIdCardsStudentIdRoute = getRouteApi('/_authenticated/id-cards/$studentId')
export const AuthenticatedReceiptsPaymentIdRoute = getRouteApi('/_authenticated/receipts/$paymentId')
export const AuthenticatedReportCardsStudentIdRoute = getRouteApi('/_authenticated/report-cards/$studentId')
