// @vitest-environment happy-dom
import { act } from 'react'
import { createRoot, type Root } from 'react-dom/client'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { toast } from '../../ui/toaster'
import { BRAND_PALETTES, emptyForm, isPaletteChosen, valuesToSave } from './school-profile-model'
import { logoObjectPath } from './school-record'
import { useProfileWizard, AUTOSAVE_DELAY_MS, type ProfileWizardOptions } from './use-profile-wizard'
import type { School, SchoolValues } from './school-record'

vi.mock('../../ui/toaster', () => ({ toast: { error: vi.fn(), success: vi.fn() } }))

;(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true

type Wizard = ReturnType<typeof useProfileWizard>

const SCHOOL: School = {
  id: 's1',
  name: 'Riverdale',
  founded_year: 1998,
  school_type: 'primary',
  ownership: 'private',
  address: '1 Main St',
  city: 'Douala',
  country: 'Cameroon',
  phone: '+237 600',
  proprietor_name: null,
  principal_name: null,
  onboarding_step: 1,
  brand_primary: null,
}

let root: Root
let current: Wizard
let saves: SchoolValues[]

function Harness(props: ProfileWizardOptions) {
  current = useProfileWizard(props)
  return null
}

function mount(props: Partial<ProfileWizardOptions> = {}) {
  const options: ProfileWizardOptions = {
    mode: 'onboarding',
    school: SCHOOL,
    save: async (values) => void saves.push(values),
    ...props,
  }
  act(() => root.render(<Harness {...options} />))
  return options
}

beforeEach(() => {
  vi.useFakeTimers()
  vi.setSystemTime(new Date('2026-03-01T08:00:00.000Z'))
  saves = []
  root = createRoot(document.createElement('div'))
})

afterEach(() => {
  act(() => root.unmount())
  vi.useRealTimers()
  vi.clearAllMocks()
})

async function advance(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms)
  })
}

describe('profile wizard', () => {
  it.each([
    ['onboarding', 1, 1],
    ['onboarding', 9, 5],
    ['onboarding', null, 0],
    ['onboarding', -3, 0],
    ['edit', 4, 0],
  ] as const)('in %s mode a stored step of %s opens step %s', (mode, stored, expected) => {
    mount({ mode, school: { ...SCHOOL, onboarding_step: stored } })
    expect(current.step).toBe(expected)
    expect(current.form.brand_primary).toBe('#1d4ed8')
  })

  it.each(['onboarding', 'edit'] as const)(
    'in %s mode opening writes nothing; a change saves once 1,200 ms after the last keystroke',
    async (mode) => {
      mount({ mode })
      await advance(AUTOSAVE_DELAY_MS * 5)
      expect(saves).toHaveLength(0)

      // A value typed and then put back as stored is no change either.
      act(() => current.setField('city', 'Yaoundé'))
      act(() => current.setField('city', 'Douala '))
      await advance(AUTOSAVE_DELAY_MS * 2)
      expect(saves).toHaveLength(0)

      act(() => current.setField('city', 'Yaoundé'))
      await advance(800)
      act(() => current.setField('city', 'Yaoundé '))
      await advance(AUTOSAVE_DELAY_MS - 1)
      expect(saves).toHaveLength(0)
      await advance(1)
      expect(saves).toHaveLength(1)
      expect(saves[0]).toMatchObject({ city: 'Yaoundé', onboarding_step: mode === 'onboarding' ? 1 : 0 })
      expect(current.savedAt?.toISOString()).toBe('2026-03-01T08:00:10.400Z')

      // Once saved, the same values are not written again.
      await advance(AUTOSAVE_DELAY_MS * 5)
      expect(saves).toHaveLength(1)
    },
  )

  it('does not autosave while the name is empty or before the school row is there', async () => {
    mount({ school: null })
    await advance(5000)
    mount({ school: { ...SCHOOL, name: '  ' } })
    await advance(5000)
    expect(saves).toHaveLength(0)
  })

  it('Continue with a missing required field warns and saves nothing', async () => {
    mount()
    act(() => current.setField('country', ' '))
    await act(() => current.next())
    expect(toast.error).toHaveBeenCalledWith('Please fill in the required fields on this step')
    expect(current.step).toBe(1)
    expect(saves).toHaveLength(0)
  })

  it('Continue saves the next step and moves on; a failure shows its message and stays', async () => {
    let fail = false
    mount({
      save: async (values) => {
        if (fail) throw new Error('The school could not be found')
        saves.push(values)
      },
    })
    await act(() => current.next())
    expect(saves.at(-1)).toMatchObject({ onboarding_step: 2 })
    expect(current.step).toBe(2)

    fail = true
    act(() => {
      current.setField('proprietor_name', 'Ada')
      current.setField('principal_name', 'Ben')
    })
    await act(() => current.next())
    expect(toast.error).toHaveBeenCalledWith('The school could not be found')
    expect(current.step).toBe(2)
  })

  it('Back saves the previous step without waiting and never goes below the first step', async () => {
    mount({ school: { ...SCHOOL, onboarding_step: 1 } })
    await act(async () => current.back())
    expect(current.step).toBe(0)
    expect(saves).toEqual([expect.objectContaining({ onboarding_step: 0 })])
    await act(async () => current.back())
    expect(current.step).toBe(0)
    expect(saves).toHaveLength(1)
  })

  it.each([
    [
      'onboarding',
      'School profile completed',
      { onboarding_completed_at: '2026-03-01T08:00:00.000Z', onboarding_step: 6 },
    ],
    ['edit', 'School profile saved', {}],
  ] as const)('finishing in %s mode', async (mode, message, extra) => {
    const onCompleted = vi.fn()
    const school = {
      ...SCHOOL,
      onboarding_step: 5,
      proprietor_name: 'Ada',
      principal_name: 'Ben',
      language_of_instruction: 'english',
      grading_scale: '20',
    }
    mount({ mode, school, onCompleted })
    for (let step = current.step; step < 5; step += 1) await act(() => current.next())
    await act(() => current.next())
    const last = saves.at(-1) as SchoolValues
    expect(last).toMatchObject(extra)
    if (mode === 'edit') {
      expect(last).not.toHaveProperty('onboarding_completed_at')
      expect(last).not.toHaveProperty('onboarding_step')
    }
    expect(toast.success).toHaveBeenCalledWith(message)
    expect(onCompleted).toHaveBeenCalledTimes(1)
  })
})

describe('profile values', () => {
  it('turns texts into numbers, trimmed texts and nulls', () => {
    const form = {
      ...emptyForm(),
      name: '  Riverdale ',
      founded_year: '0',
      motto: '  ',
      city: ' Buea ',
      student_count_estimate: '',
    }
    expect(valuesToSave(form)).toMatchObject({
      name: 'Riverdale',
      founded_year: 0,
      motto: null,
      city: 'Buea',
      student_count_estimate: null,
      brand_primary: '#1d4ed8',
    })
    expect(valuesToSave({ ...form, name: '   ' }).name).toBe('')
  })

  it('marks a palette only while both colours match it', () => {
    const emerald = BRAND_PALETTES[1]!
    const form = { brand_primary: emerald.primary, brand_accent: emerald.accent }
    expect(BRAND_PALETTES.filter((palette) => isPaletteChosen(form, palette))).toEqual([emerald])
    expect(BRAND_PALETTES.some((palette) => isPaletteChosen({ ...form, brand_accent: '#000000' }, palette))).toBe(false)
  })

  it.each([
    ['crest.jpeg', 'image/jpeg', 's1/logo-1700000000000.jpeg'],
    ['my.school.logo.PNG', 'image/png', 's1/logo-1700000000000.PNG'],
    ['crest', 'image/svg+xml', 's1/logo-1700000000000.svg'],
    ['crest.', '', 's1/logo-1700000000000.bin'],
  ])('a logo file %s (%s) is stored at %s', (name, type, expected) => {
    expect(logoObjectPath('s1', { name, type }, 1_700_000_000_000)).toBe(expected)
  })
})
