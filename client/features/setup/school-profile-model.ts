// The school profile wizard without React: its steps, fields, palettes, and how the form's texts
// turn into the values that are saved.
import type { School, SchoolValues } from './school-record'

export const PROFILE_STEPS = [
  { label: 'School identity' },
  { label: 'Contact & location' },
  { label: 'Leadership' },
  { label: 'Branding' },
  { label: 'Academic setup' },
  { label: 'Documents' },
] as const

export const LAST_STEP = PROFILE_STEPS.length - 1

/** The editable columns, each held by the form as text. */
export const FORM_COLUMNS = [
  'name',
  'founded_year',
  'school_type',
  'ownership',
  'registration_number',
  'motto',
  'address',
  'city',
  'region',
  'country',
  'phone',
  'email',
  'website',
  'proprietor_name',
  'proprietor_phone',
  'proprietor_email',
  'principal_name',
  'principal_phone',
  'principal_email',
  'brand_primary',
  'brand_accent',
  'language_of_instruction',
  'grading_scale',
  'academic_year_start_month',
  'academic_year_end_month',
  'student_count_estimate',
  'teacher_count_estimate',
  'description',
] as const

export type FormColumn = (typeof FORM_COLUMNS)[number]
export type ProfileForm = Record<FormColumn, string>

const NUMBER_COLUMNS: ReadonlySet<FormColumn> = new Set([
  'founded_year',
  'academic_year_start_month',
  'academic_year_end_month',
  'student_count_estimate',
  'teacher_count_estimate',
])

export const REQUIRED_FIELDS: ReadonlyArray<readonly FormColumn[]> = [
  ['name', 'founded_year', 'school_type', 'ownership'],
  ['address', 'city', 'country', 'phone'],
  ['proprietor_name', 'principal_name'],
  [],
  ['language_of_instruction', 'grading_scale'],
  [],
]

export interface BrandPalette {
  name: string
  primary: string
  accent: string
}

export const BRAND_PALETTES: readonly BrandPalette[] = [
  { name: 'Talvo Lumenfold', primary: '#1d4ed8', accent: '#f2b134' },
  { name: 'Emerald', primary: '#047857', accent: '#f59e0b' },
  { name: 'Royal', primary: '#5b21b6', accent: '#22d3ee' },
  { name: 'Crimson', primary: '#b91c1c', accent: '#0ea5e9' },
  { name: 'Teal', primary: '#0f766e', accent: '#facc15' },
  { name: 'Slate', primary: '#334155', accent: '#f97316' },
]

const DEFAULT_PALETTE = BRAND_PALETTES[0] as BrandPalette

export function emptyForm(): ProfileForm {
  const form = Object.fromEntries(FORM_COLUMNS.map((column) => [column, ''])) as ProfileForm
  form.brand_primary = DEFAULT_PALETTE.primary
  form.brand_accent = DEFAULT_PALETTE.accent
  return form
}

/** The form's texts from a stored row; colours fall back to the first palette. */
export function formFromSchool(school: School): ProfileForm {
  const form = emptyForm()
  for (const column of FORM_COLUMNS) {
    const value = school[column]
    form[column] = value === null || value === undefined ? '' : String(value)
  }
  if (!form.brand_primary) form.brand_primary = DEFAULT_PALETTE.primary
  if (!form.brand_accent) form.brand_accent = DEFAULT_PALETTE.accent
  return form
}

/** Onboarding resumes at the stored step, kept within the wizard's steps. */
export function resumeStep(stored: unknown): number {
  const step = typeof stored === 'number' && Number.isFinite(stored) ? Math.trunc(stored) : 0
  return Math.min(Math.max(step, 0), LAST_STEP)
}

/** The values a save carries: the trimmed name, numbers or null, and trimmed texts or null. */
export function valuesToSave(form: ProfileForm): SchoolValues {
  const values: Partial<Record<FormColumn, string | number | null>> = {}
  for (const column of FORM_COLUMNS) {
    const text = form[column].trim()
    if (column === 'name') values.name = text
    else if (NUMBER_COLUMNS.has(column)) values[column] = text === '' ? null : Number(text)
    else values[column] = text === '' ? null : text
  }
  // The form's columns are the school's columns, and NUMBER_COLUMNS names its number columns.
  return values as SchoolValues
}

export function missingRequired(form: ProfileForm, step: number): FormColumn[] {
  return (REQUIRED_FIELDS[step] ?? []).filter((column) => form[column].trim() === '')
}

export function isPaletteChosen(form: Pick<ProfileForm, 'brand_primary' | 'brand_accent'>, palette: BrandPalette) {
  return form.brand_primary === palette.primary && form.brand_accent === palette.accent
}

export type ProfileMode = 'onboarding' | 'edit'

/** What Continue saves: the next step, or on the last step the finish (with the completion in onboarding). */
export function continuePayload(form: ProfileForm, step: number, mode: ProfileMode, now: Date): SchoolValues {
  const values = valuesToSave(form)
  if (step < LAST_STEP) return { ...values, onboarding_step: step + 1 }
  if (mode === 'onboarding') {
    return { ...values, onboarding_completed_at: now.toISOString(), onboarding_step: PROFILE_STEPS.length }
  }
  return values
}

/** What the autosave and Back save: the values and the step the wizard shows. */
export function stepPayload(form: ProfileForm, step: number): SchoolValues {
  return { ...valuesToSave(form), onboarding_step: step }
}

export interface FieldChoice {
  value: string
  label: string
}

export interface ProfileField {
  column: FormColumn
  label: string
  kind: 'text' | 'number' | 'email' | 'choice' | 'textarea'
  required?: boolean
  placeholder?: string
  choices?: readonly FieldChoice[]
  wide?: boolean
}

const MONTHS: FieldChoice[] = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
].map((label, index) => ({ value: String(index + 1), label }))

/** The plain fields of each step; branding and documents add their own controls. */
export const STEP_FIELDS: ReadonlyArray<readonly ProfileField[]> = [
  [
    { column: 'name', label: 'School name', kind: 'text', required: true },
    { column: 'founded_year', label: 'Year founded', kind: 'number', required: true, placeholder: '1998' },
    {
      column: 'school_type',
      label: 'School type',
      kind: 'choice',
      required: true,
      choices: [
        { value: 'nursery', label: 'Nursery' },
        { value: 'primary', label: 'Primary' },
        { value: 'secondary', label: 'Secondary' },
        { value: 'technical', label: 'Technical / Vocational' },
        { value: 'university', label: 'University / Higher institute' },
        { value: 'mixed', label: 'Mixed / Comprehensive' },
      ],
    },
    {
      column: 'ownership',
      label: 'Ownership',
      kind: 'choice',
      required: true,
      choices: [
        { value: 'private', label: 'Private' },
        { value: 'public', label: 'Public / Government' },
        { value: 'faith', label: 'Faith-based / Mission' },
        { value: 'community', label: 'Community' },
      ],
    },
    { column: 'registration_number', label: 'Registration / approval number', kind: 'text', placeholder: 'Optional' },
    { column: 'motto', label: 'School motto', kind: 'text', placeholder: 'Optional' },
  ],
  [
    { column: 'address', label: 'Full address', kind: 'text', required: true },
    { column: 'city', label: 'City / town', kind: 'text', required: true },
    { column: 'region', label: 'Region / state', kind: 'text' },
    { column: 'country', label: 'Country', kind: 'text', required: true },
    { column: 'phone', label: 'Phone', kind: 'text', required: true },
    { column: 'email', label: 'School email', kind: 'email' },
    { column: 'website', label: 'Website', kind: 'text', placeholder: 'https://' },
  ],
  [
    { column: 'proprietor_name', label: 'Proprietor full name', kind: 'text', required: true },
    { column: 'proprietor_phone', label: 'Proprietor phone', kind: 'text' },
    { column: 'proprietor_email', label: 'Proprietor email', kind: 'email' },
    { column: 'principal_name', label: 'Principal full name', kind: 'text', required: true },
    { column: 'principal_phone', label: 'Principal phone', kind: 'text' },
    { column: 'principal_email', label: 'Principal email', kind: 'email' },
  ],
  [],
  [
    {
      column: 'language_of_instruction',
      label: 'Language of instruction',
      kind: 'choice',
      required: true,
      choices: [
        { value: 'english', label: 'English' },
        { value: 'french', label: 'French' },
        { value: 'bilingual', label: 'Bilingual' },
      ],
    },
    {
      column: 'grading_scale',
      label: 'Grading system',
      kind: 'choice',
      required: true,
      choices: [
        { value: '20', label: 'Marks out of 20' },
        { value: '100', label: 'Marks out of 100' },
      ],
    },
    { column: 'academic_year_start_month', label: 'Academic year starts', kind: 'choice', choices: MONTHS },
    { column: 'academic_year_end_month', label: 'Academic year ends', kind: 'choice', choices: MONTHS },
    { column: 'student_count_estimate', label: 'Approximate number of students', kind: 'number' },
    { column: 'teacher_count_estimate', label: 'Approximate number of teachers', kind: 'number' },
    {
      column: 'description',
      label: 'Short description of the school',
      kind: 'textarea',
      placeholder: 'Shown on report cards and the parent portal.',
      wide: true,
    },
  ],
  [],
]

const EMAIL_COLUMNS: ReadonlySet<FormColumn> = new Set(['email', 'proprietor_email', 'principal_email'])
const PHONE_COLUMNS: ReadonlySet<FormColumn> = new Set(['phone', 'proprietor_phone', 'principal_phone'])
const COUNT_COLUMNS: ReadonlySet<FormColumn> = new Set(['student_count_estimate', 'teacher_count_estimate'])
const MAX_TEXT_LENGTH = 200
const MAX_DESCRIPTION_LENGTH = 2000
const PLAUSIBLE_EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/
const PHONE_CHARACTERS = /^[0-9 +().-]+$/

function isWebAddress(text: string): boolean {
  if (/\s/.test(text)) return false
  try {
    const url = new URL(text)
    return (url.protocol === 'http:' || url.protocol === 'https:') && url.hostname !== ''
  } catch {
    return false
  }
}

/**
 * What is wrong with one field's text, or null. The backend keeps the same rules, so a value the
 * form accepts is stored and one it refuses never is. Empty optional fields are fine; required
 * ones are reported by `missingRequired`.
 */
export function fieldRuleError(column: FormColumn, value: string, currentYear: number): string | null {
  const text = value.trim()
  if (text === '') return column === 'name' && value !== '' ? "Enter the school's name." : null
  const limit = column === 'description' ? MAX_DESCRIPTION_LENGTH : MAX_TEXT_LENGTH
  if ([...text].length > limit) return `At most ${limit} characters.`
  if (EMAIL_COLUMNS.has(column) && !PLAUSIBLE_EMAIL.test(text))
    return 'Enter a valid e-mail address, like office@school.org.'
  if (PHONE_COLUMNS.has(column) && (!PHONE_CHARACTERS.test(text) || (text.match(/\d/g)?.length ?? 0) < 3))
    return 'Use digits, spaces and + ( ) - only.'
  if (column === 'website' && !isWebAddress(text)) return 'Enter a web address starting with http:// or https://.'
  if (column === 'founded_year') {
    const year = Number(text)
    if (!Number.isInteger(year) || year < 1 || year > currentYear) return `Enter a year no later than ${currentYear}.`
  }
  if (COUNT_COLUMNS.has(column)) {
    const count = Number(text)
    if (!Number.isInteger(count) || count < 0) return 'Enter a whole number, 0 or more.'
  }
  return null
}

/** Every field that breaks its rule, with the reason. */
export function formRuleErrors(form: ProfileForm, currentYear: number): Partial<Record<FormColumn, string>> {
  const errors: Partial<Record<FormColumn, string>> = {}
  for (const column of FORM_COLUMNS) {
    const error = fieldRuleError(column, form[column], currentYear)
    if (error) errors[column] = error
  }
  return errors
}
