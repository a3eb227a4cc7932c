// The people screens' reads, each defined once for both roads (see defineQuery).
import { defineQuery } from '../../data/queries/define-query.ts'

export const studentAttendanceStatuses = defineQuery('attendance', { columns: ['student_id', 'status'] })
export const studentCharges = defineQuery('student_fees', { columns: ['student_id', 'amount_due', 'discount_amount'] })
export const studentPayments = defineQuery('payments', { columns: ['student_id', 'amount', 'invoice_id'] })
export const studentEnrolmentClasses = defineQuery('enrollments', {
  columns: ['student_id'],
  embeds: { classes: { table: 'classes', one: 'class_id', columns: ['name'] } },
})
