import { errorText } from '../../core/error-text'
import { useEffect, useState } from 'react'
import { useTableQuery, useTableUpsert } from '../../data/hooks/table-hooks'
import { Button } from '../../ui/button'
import { Textarea } from '../../ui/textarea'
import { toast } from '../../ui/toaster'

interface Drafts {
  teacher: string
  principal: string
}

const orNull = (text: string) => (text === '' ? null : text)

/** The class teacher's and principal's remarks for one student and term: text, and an editor for administrators. */
export function RemarksSection({
  studentId,
  termId,
  schoolId,
  readOnly,
}: {
  studentId: string
  termId: string
  schoolId: string | null
  readOnly: boolean
}) {
  const { data: rows = [] } = useTableQuery('report_remarks', {
    eq: { student_id: studentId, term_id: termId },
    enabled: Boolean(studentId && termId),
  })
  const save = useTableUpsert('report_remarks', 'student_id,term_id')
  const [drafts, setDrafts] = useState<Drafts | null>(null)
  // Another student or term shows its own stored remarks.
  useEffect(() => setDrafts(null), [studentId, termId])
  const stored = rows[0]
  const shown: Drafts = drafts ?? {
    teacher: stored?.teacher_remark ?? '',
    principal: stored?.principal_remark ?? '',
  }

  const onSave = async () => {
    if (!schoolId) return
    try {
      await save.mutateAsync([
        {
          school_id: schoolId,
          student_id: studentId,
          term_id: termId,
          teacher_remark: orNull(shown.teacher),
          principal_remark: orNull(shown.principal),
        },
      ])
      toast.success('Remarks saved')
    } catch (error) {
      toast.error(errorText(error))
    }
  }

  const card = (title: string, key: keyof Drafts, placeholder: string) => (
    <div className="space-y-2 rounded-lg border p-4">
      <p className="text-sm font-semibold">{title}</p>
      <p className={`whitespace-pre-line text-sm ${readOnly ? '' : 'hidden print:block'}`}>{shown[key] || '—'}</p>
      {readOnly ? null : (
        <Textarea
          className="no-print"
          aria-label={title}
          placeholder={placeholder}
          value={shown[key]}
          onChange={(event) => setDrafts({ ...shown, [key]: event.target.value })}
        />
      )}
    </div>
  )

  return (
    <section className="space-y-3" data-testid="remarks">
      <div className="grid gap-3 sm:grid-cols-2 print:grid-cols-2">
        {card("Class teacher's remark", 'teacher', 'Consistent effort this term…')}
        {card("Principal's remark", 'principal', 'Keep it up…')}
      </div>
      {readOnly ? null : (
        <div className="no-print flex justify-end">
          <Button onClick={() => void onSave()} disabled={save.isPending}>
            {save.isPending ? 'Saving…' : 'Save remarks'}
          </Button>
        </div>
      )}
    </section>
  )
}
