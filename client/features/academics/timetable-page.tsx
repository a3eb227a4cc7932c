import { useMemo, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { CalendarDays, Clock, Pencil, Plus, Trash2 } from 'lucide-react'
import { errorText } from '../../core/error-text'
import { DAY_NAMES, formatTime, useClasses, useTeachers } from '../../data/hooks/core-queries'
import type { DataRecord } from '../../data/store/mirror-query'
import { useRole } from '../../data/hooks/profile'
import { useTableQuery } from '../../data/hooks/table-hooks'
import { Button } from '../../ui/button'
import { Card } from '../../ui/card'
import { EmptyState } from '../../ui/empty-state'
import { FormDialog } from '../../ui/form-dialog'
import { Field, TextField } from '../../ui/form-field'
import { PageSkeleton } from '../../ui/skeletons'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { PageHeading, TeacherItems } from './page-parts'
import { useDeleteSlot, useSaveSlot, useTimetableSlots } from './timetable-hooks'
import { WEEK_ORDER, sortSlots, toHHMM, validateSlot, type SlotForm, type TimetableSlot } from './timetable-rules'
import { useConfirm } from '../../ui/confirm-dialog'

const NONE = 'none'

/** The first term, by start date, that is marked current. */
export function currentTermOf(terms: readonly DataRecord[] | undefined): DataRecord | null {
  return terms?.find((term) => term.is_current === true) ?? null
}

export function TimetablePage() {
  const { t } = useTranslation()
  const { role, isLoading: roleLoading } = useRole()
  const { data: classes, isLoading: classesLoading } = useClasses()
  const { data: teachers } = useTeachers()
  const { data: subjects } = useTableQuery('subjects', { order: { column: 'name' } })
  const { data: terms } = useTableQuery('terms', { order: { column: 'start_date' } })
  const { data: slots } = useTimetableSlots()
  const saveSlot = useSaveSlot()
  const once = useSubmitOnce()
  const deleteSlot = useDeleteSlot()
  const { confirm, dialog } = useConfirm()
  const [chosenClass, setChosenClass] = useState<string | null>(null)
  const [form, setForm] = useState<SlotForm | null>(null)
  const [error, setError] = useState<string | null>(null)

  const classId = chosenClass ?? classes?.[0]?.id ?? null
  const currentTerm = currentTermOf(terms)
  const classSlots = useMemo(
    () => sortSlots((slots ?? []).filter((slot) => slot.class_id === classId)),
    [slots, classId],
  )

  if (roleLoading || classesLoading) return <PageSkeleton />
  if (role !== 'admin')
    return <EmptyState title={t('app.timetable.adminOnlyTitle')} hint={t('app.timetable.adminOnlyHint')} />

  const openAdd = (day: number) => {
    if (!classId) return
    setForm({
      class_id: classId,
      subject_id: null,
      teacher_id: null,
      term_id: currentTerm ? String(currentTerm.id) : null,
      day_of_week: day,
      start_time: '08:00',
      end_time: '09:00',
      room: '',
    })
    setError(null)
  }
  const openEdit = (slot: TimetableSlot) => {
    setForm({
      id: slot.id,
      class_id: slot.class_id,
      subject_id: slot.subject_id,
      teacher_id: slot.teacher_id,
      term_id: slot.term_id,
      day_of_week: Number(slot.day_of_week),
      start_time: toHHMM(slot.start_time),
      end_time: toHHMM(slot.end_time),
      room: slot.room ?? '',
    })
    setError(null)
  }
  const submit = async () => {
    if (!form) return
    const clash = validateSlot(slots ?? [], form)
    if (clash) return setError(clash)
    setError(null)
    await once.submit(
      async () => {
        await saveSlot.mutateAsync({ form, newId: once.newId() })
        toast.success(form.id ? t('app.timetable.toast.updated') : t('app.timetable.toast.added'))
        setForm(null)
      },
      (failure) => setError(errorText(failure, 'Could not save the period')),
    )
  }
  const remove = async (slot: TimetableSlot) => {
    if (
      !(await confirm({
        title: t('app.timetable.confirmRemove'),
        body: t('common.confirm.cannotUndo'),
        confirmLabel: t('common.confirm.remove'),
      }))
    )
      return
    try {
      await deleteSlot.mutateAsync(slot.id)
      toast.success(t('app.timetable.toast.removed'))
    } catch (failure) {
      toast.error(errorText(failure, 'Could not remove the period'))
    }
  }
  const update = (patch: Partial<SlotForm>) => setForm((current) => (current ? { ...current, ...patch } : current))
  const periodCount = t('app.timetable.periodsScheduled', { count: classSlots.length })

  return (
    <div className="space-y-6">
      {dialog}
      <PageHeading
        eyebrow={t('app.timetable.eyebrow')}
        title={t('app.timetable.title')}
        summary={currentTerm ? `${periodCount} · ${String(currentTerm.name)}` : periodCount}
        actions={
          classes && classes.length > 0 ? (
            <Select value={classId ?? undefined} onValueChange={setChosenClass}>
              <SelectTrigger className="w-56" aria-label={t('app.timetable.chooseClass')}>
                <SelectValue placeholder={t('app.timetable.chooseClass')} />
              </SelectTrigger>
              <SelectContent>
                {classes.map((klass) => (
                  <SelectItem key={String(klass.id)} value={String(klass.id)}>
                    {String(klass.name)}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          ) : null
        }
      />
      {!classes || classes.length === 0 ? (
        <EmptyState title={t('app.timetable.noClassesTitle')} hint={t('app.timetable.noClassesHint')} />
      ) : (
        <div className="grid gap-4 md:grid-cols-2 xl:grid-cols-4">
          {WEEK_ORDER.map((day) => {
            const dayName = DAY_NAMES[day] ?? ''
            const daySlots = classSlots.filter((slot) => Number(slot.day_of_week) === day)
            return (
              <Card key={day} className="space-y-3 p-4" data-testid={`day-${dayName}`}>
                <div className="flex items-center justify-between">
                  <h2 className="font-semibold">{dayName}</h2>
                  <Button
                    variant="ghost"
                    size="icon"
                    aria-label={t('app.timetable.addPeriodOn', { day: dayName })}
                    onClick={() => openAdd(day)}
                  >
                    <Plus />
                  </Button>
                </div>
                {daySlots.length === 0 ? (
                  <button
                    type="button"
                    className="w-full rounded-lg border border-dashed p-4 text-sm text-muted-foreground hover:bg-accent"
                    onClick={() => openAdd(day)}
                  >
                    {t('app.timetable.noPeriodsClickToAdd')}
                  </button>
                ) : (
                  daySlots.map((slot) => (
                    <div key={slot.id} className="rounded-lg border p-3 text-sm" data-testid="period">
                      <div className="flex items-start justify-between gap-2">
                        <div className="min-w-0">
                          <p className="font-medium">{slot.subjects?.name ?? t('app.timetable.untitledPeriod')}</p>
                          <p className="text-xs text-muted-foreground">
                            {slot.teachers?.full_name ?? t('app.timetable.unassigned')}
                            {slot.room ? ` · ${slot.room}` : ''}
                          </p>
                          <p className="mt-1 flex items-center gap-1 text-xs text-muted-foreground">
                            <Clock className="size-3" />
                            {formatTime(slot.start_time)} – {formatTime(slot.end_time)}
                          </p>
                        </div>
                        <div className="flex shrink-0">
                          <Button
                            variant="ghost"
                            size="icon"
                            aria-label={t('app.timetable.editPeriod')}
                            onClick={() => openEdit(slot)}
                          >
                            <Pencil />
                          </Button>
                          <Button
                            variant="ghost"
                            size="icon"
                            aria-label={t('app.timetable.removePeriod')}
                            onClick={() => void remove(slot)}
                          >
                            <Trash2 />
                          </Button>
                        </div>
                      </div>
                    </div>
                  ))
                )}
              </Card>
            )
          })}
        </div>
      )}
      <FormDialog
        open={form !== null}
        onClose={() => setForm(null)}
        title={
          <>
            <CalendarDays className="size-5" />
            {form?.id ? t('app.timetable.editPeriodTitle') : t('app.timetable.addPeriodTitle')}
          </>
        }
        onSubmit={() => void submit()}
        submitLabel={
          once.pending
            ? t('app.timetable.saving')
            : form?.id
              ? t('app.timetable.saveChanges')
              : t('app.timetable.addPeriodTitle')
        }
        saving={once.pending}
        cancelLabel={t('common.cancel')}
      >
        {form ? (
          <>
            <div className="grid gap-4 sm:grid-cols-2">
              <Field label={t('app.timetable.day')}>
                <Select
                  value={String(form.day_of_week)}
                  onValueChange={(value) => update({ day_of_week: Number(value) })}
                >
                  <SelectTrigger aria-label={t('app.timetable.day')}>
                    <SelectValue />
                  </SelectTrigger>
                  <SelectContent>
                    {WEEK_ORDER.map((day) => (
                      <SelectItem key={day} value={String(day)}>
                        {DAY_NAMES[day]}
                      </SelectItem>
                    ))}
                  </SelectContent>
                </Select>
              </Field>
              <Field label={t('app.timetable.subject')}>
                <Select
                  value={form.subject_id ?? NONE}
                  onValueChange={(value) => update({ subject_id: value === NONE ? null : value })}
                >
                  <SelectTrigger aria-label={t('app.timetable.subject')}>
                    <SelectValue />
                  </SelectTrigger>
                  <SelectContent>
                    <SelectItem value={NONE}>{t('app.timetable.noSubject')}</SelectItem>
                    {(subjects ?? []).map((subject) => (
                      <SelectItem key={String(subject.id)} value={String(subject.id)}>
                        {String(subject.name)}
                      </SelectItem>
                    ))}
                  </SelectContent>
                </Select>
              </Field>
              <Field label={t('app.timetable.teacher')}>
                <Select
                  value={form.teacher_id ?? NONE}
                  onValueChange={(value) => update({ teacher_id: value === NONE ? null : value })}
                >
                  <SelectTrigger aria-label={t('app.timetable.teacher')}>
                    <SelectValue />
                  </SelectTrigger>
                  <SelectContent>
                    <TeacherItems teachers={teachers} noneValue={NONE} noneLabel={t('app.timetable.unassigned')} />
                  </SelectContent>
                </Select>
              </Field>
              <TextField
                id="slot-room"
                label={t('app.timetable.room')}
                placeholder={t('app.timetable.optional')}
                value={form.room}
                onChange={(room) => update({ room })}
              />
              <TextField
                id="slot-start"
                label={t('app.timetable.starts')}
                type="time"
                required
                value={form.start_time}
                onChange={(start_time) => update({ start_time })}
              />
              <TextField
                id="slot-end"
                label={t('app.timetable.ends')}
                type="time"
                required
                value={form.end_time}
                onChange={(end_time) => update({ end_time })}
              />
            </div>
            {error ? (
              <div
                role="alert"
                className="rounded-md border border-destructive/40 bg-destructive/10 p-3 text-sm text-destructive"
              >
                {error}
              </div>
            ) : null}
          </>
        ) : null}
      </FormDialog>
    </div>
  )
}

export const component = TimetablePage
