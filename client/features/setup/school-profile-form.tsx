import { errorText } from '../../core/error-text'
import { noSchoolError } from '../../data/hooks/profile'
import { useRef, type ChangeEvent } from 'react'
import { Check, FileText } from 'lucide-react'
import { Button } from '../../ui/button'
import { FieldError } from '../../ui/field-error'
import { cn } from '../../ui/cn'
import { Input } from '../../ui/input'
import { Label } from '../../ui/label'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../ui/select'
import { StepIndicator } from '../../ui/step-indicator'
import { Textarea } from '../../ui/textarea'
import { toast } from '../../ui/toaster'
import { useLogoUrl, useSchool, useUpdateSchool, useUploadAuthorisationDoc, useUploadSchoolLogo } from './school-hooks'
import {
  BRAND_PALETTES,
  LAST_STEP,
  PROFILE_STEPS,
  STEP_FIELDS,
  isPaletteChosen,
  type ProfileField,
  type ProfileForm,
  type ProfileMode,
} from './school-profile-model'
import { useProfileWizard } from './use-profile-wizard'

export interface SchoolProfileFormProps {
  mode: ProfileMode
  onCompleted?: () => void
}

function FieldLabel({ htmlFor, text, required }: { htmlFor?: string; text: string; required?: boolean }) {
  return (
    <Label htmlFor={htmlFor}>
      {text}
      {required ? <span className="ml-0.5 text-red-600">*</span> : null}
    </Label>
  )
}

function FormField({
  field,
  form,
  error,
  onChange,
}: {
  field: ProfileField
  form: ProfileForm
  error: string | null
  onChange: (value: string) => void
}) {
  const id = `sp-${field.column}`
  const value = form[field.column]
  const errorId = `${id}-error`
  const invalid = {
    'aria-invalid': error ? true : undefined,
    'aria-describedby': error ? errorId : undefined,
  } as const
  const message = <FieldError id={errorId} show={!!error} text={error} />
  if (field.kind === 'choice') {
    return (
      <div className="space-y-1.5">
        <FieldLabel text={field.label} required={field.required} />
        <Select value={value || undefined} onValueChange={onChange}>
          <SelectTrigger id={id} aria-label={field.label} {...invalid}>
            <SelectValue placeholder="Select" />
          </SelectTrigger>
          <SelectContent>
            {field.choices?.map((choice) => (
              <SelectItem key={choice.value} value={choice.value}>
                {choice.label}
              </SelectItem>
            ))}
          </SelectContent>
        </Select>
        {message}
      </div>
    )
  }
  if (field.kind === 'textarea') {
    return (
      <div className={cn('space-y-1.5', field.wide && 'sm:col-span-2')}>
        <FieldLabel htmlFor={id} text={field.label} required={field.required} />
        <Textarea
          id={id}
          rows={3}
          placeholder={field.placeholder}
          value={value}
          {...invalid}
          onChange={(event) => onChange(event.target.value)}
        />
        {message}
      </div>
    )
  }
  return (
    <div className="space-y-1.5">
      <FieldLabel htmlFor={id} text={field.label} required={field.required} />
      <Input
        id={id}
        type={field.kind}
        placeholder={field.placeholder}
        value={value}
        {...invalid}
        onChange={(event) => onChange(event.target.value)}
      />
      {message}
    </div>
  )
}

/** A file field that uploads at once and empties itself, so the same file can be chosen again. */
function useUploadField(run: (file: File) => Promise<unknown>, success: string) {
  return async (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget
    const file = input.files?.[0]
    if (!file) return
    try {
      await run(file)
      toast.success(success)
    } catch (error) {
      toast.error(errorText(error))
    } finally {
      input.value = ''
    }
  }
}

function ColourField(props: { id: string; label: string; value: string; onChange: (value: string) => void }) {
  return (
    <div className="space-y-1.5">
      <Label htmlFor={props.id}>{props.label}</Label>
      <Input id={props.id} type="color" value={props.value} onChange={(event) => props.onChange(event.target.value)} />
    </div>
  )
}

function LogoPreview({ path }: { path: string | null | undefined }) {
  const { data: url } = useLogoUrl(path)
  return (
    <div className="flex size-24 items-center justify-center overflow-hidden rounded-xl border bg-muted/40">
      {url ? (
        <img src={url} alt="School logo" className="size-full object-contain" />
      ) : (
        <span className="text-xs text-muted-foreground">No logo</span>
      )}
    </div>
  )
}

export function SchoolProfileForm({ mode, onCompleted }: SchoolProfileFormProps) {
  const { data: school } = useSchool()
  const update = useUpdateSchool()
  const uploadLogo = useUploadSchoolLogo()
  const uploadDoc = useUploadAuthorisationDoc()
  const schoolRef = useRef(school)
  schoolRef.current = school

  const wizard = useProfileWizard({
    mode,
    school,
    save: (values) => {
      const id = schoolRef.current?.id
      if (!id) return Promise.reject(noSchoolError())
      return update.mutateAsync({ id, values })
    },
    onCompleted,
  })
  const { form, step, saving, savedAt } = wizard
  const canUpload = !!school

  const onLogo = useUploadField(
    (file) => uploadLogo.mutateAsync({ schoolId: school?.id as string, file }),
    'Logo uploaded',
  )
  const onDocument = useUploadField(
    (file) => uploadDoc.mutateAsync({ schoolId: school?.id as string, file }),
    'Document submitted for processing',
  )

  const label = PROFILE_STEPS[step]?.label ?? ''
  const primaryText = saving
    ? 'Saving…'
    : step === LAST_STEP
      ? mode === 'onboarding'
        ? 'Finish & open dashboard'
        : 'Save profile'
      : 'Continue'

  return (
    <div className="space-y-6">
      <StepIndicator steps={PROFILE_STEPS} current={step} className="hidden md:flex" />
      <p className="text-sm font-medium text-muted-foreground md:hidden">
        Step {step + 1} of {PROFILE_STEPS.length} — {label}
      </p>

      {mode === 'onboarding' ? (
        <p className="text-xs text-muted-foreground" data-testid="autosave-status">
          {saving
            ? 'Saving your progress…'
            : savedAt
              ? `Progress saved — you can sign out and continue later (${savedAt.toLocaleTimeString()})`
              : 'Your answers save automatically as you go.'}
        </p>
      ) : null}

      <div className="grid gap-4 sm:grid-cols-2">
        {STEP_FIELDS[step]?.map((field) => (
          <FormField
            key={field.column}
            field={field}
            form={form}
            error={wizard.fieldError(field.column)}
            onChange={(value) => wizard.setField(field.column, value)}
          />
        ))}

        {step === 3 ? (
          <>
            <div className="flex items-center gap-4 sm:col-span-2">
              <LogoPreview path={typeof school?.logo_url === 'string' ? school.logo_url : null} />
              <div className="space-y-1.5">
                <Label htmlFor="sp-logo">School logo</Label>
                <Input id="sp-logo" type="file" accept="image/*" disabled={!canUpload} onChange={onLogo} />
                <p className="text-xs text-muted-foreground">
                  {uploadLogo.isPending
                    ? 'Uploading…'
                    : 'PNG or JPG, square works best. Appears on your dashboard and report cards.'}
                </p>
              </div>
            </div>
            <div className="space-y-2 sm:col-span-2">
              <Label>Colour palette</Label>
              <div className="grid grid-cols-2 gap-2 sm:grid-cols-3">
                {BRAND_PALETTES.map((palette) => {
                  const chosen = isPaletteChosen(form, palette)
                  return (
                    <button
                      key={palette.name}
                      type="button"
                      aria-pressed={chosen}
                      onClick={() => wizard.setColours(palette.primary, palette.accent)}
                      className={cn(
                        'flex items-center gap-2 rounded-lg border px-3 py-2 text-left text-sm',
                        chosen ? 'border-primary' : 'border-border',
                      )}
                    >
                      <span className="size-4 rounded-full" style={{ background: palette.primary }} />
                      <span className="size-4 rounded-full" style={{ background: palette.accent }} />
                      <span className="flex-1 truncate">{palette.name}</span>
                      {chosen ? <Check className="size-4 text-primary" /> : null}
                    </button>
                  )
                })}
              </div>
            </div>
            <ColourField
              id="sp-primary"
              label="Custom primary colour"
              value={form.brand_primary}
              onChange={(value) => wizard.setField('brand_primary', value)}
            />
            <ColourField
              id="sp-accent"
              label="Custom accent colour"
              value={form.brand_accent}
              onChange={(value) => wizard.setField('brand_accent', value)}
            />
          </>
        ) : null}

        {step === 5 ? (
          <div className="space-y-1.5 sm:col-span-2">
            <Label htmlFor="sp-doc">School authorisation document (optional)</Label>
            <Input
              id="sp-doc"
              type="file"
              accept="application/pdf,image/*"
              disabled={!canUpload}
              onChange={onDocument}
            />
            <p className="text-xs text-muted-foreground">
              {uploadDoc.isPending
                ? 'Uploading…'
                : 'PDF or photo of your official authorisation. You can add this later.'}
            </p>
            {school?.authorization_doc_url ? (
              <p className="flex items-center gap-2 text-sm">
                <FileText className="size-4 text-primary" />
                Document submitted — under review
              </p>
            ) : null}
          </div>
        ) : null}
      </div>

      <div className="flex items-center justify-between gap-3 border-t pt-4">
        <Button type="button" variant="outline" onClick={wizard.back} disabled={step === 0}>
          Back
        </Button>
        <Button type="button" onClick={() => void wizard.next()} disabled={saving || !school}>
          {primaryText}
        </Button>
      </div>
    </div>
  )
}
