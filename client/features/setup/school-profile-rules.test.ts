import { describe, expect, it } from 'vitest'
import { registrationNameErrors } from '../../accounts/auth-actions'
import { emptyForm, fieldRuleError, formRuleErrors, type FormColumn } from './school-profile-model'

const YEAR = 2026

describe('school profile field rules', () => {
  it.each<[FormColumn, string, string | null]>([
    ['founded_year', '1998', null],
    ['founded_year', '2026', null],
    ['founded_year', '3000', 'Enter a year no later than 2026.'],
    ['founded_year', '19.5', 'Enter a year no later than 2026.'],
    ['email', 'office@lycee.example', null],
    ['email', 'nope', 'Enter a valid e-mail address, like office@school.org.'],
    ['principal_email', 'a@b', 'Enter a valid e-mail address, like office@school.org.'],
    ['phone', '+237 (6) 99-00.11', null],
    ['phone', 'not a phone ☎', 'Use digits, spaces and + ( ) - only.'],
    ['proprietor_phone', '12', 'Use digits, spaces and + ( ) - only.'],
    ['website', 'https://lycee.example', null],
    ['website', 'HTTP://Lycee.example/a', null],
    ['website', 'javascript:alert(1)', 'Enter a web address starting with http:// or https://.'],
    ['website', 'lycee.example', 'Enter a web address starting with http:// or https://.'],
    ['student_count_estimate', '0', null],
    ['student_count_estimate', '-5', 'Enter a whole number, 0 or more.'],
    ['principal_name', 'P'.repeat(200), null],
    ['principal_name', 'P'.repeat(300), 'At most 200 characters.'],
    ['description', 'D'.repeat(2000), null],
    ['name', '   ', "Enter the school's name."],
    ['motto', '', null],
    ['website', '   ', null],
  ])('%s %j gives %j', (column, text, expected) => {
    expect(fieldRuleError(column, text, YEAR)).toBe(expected)
  })

  it('lists only the broken fields of a form', () => {
    const form = { ...emptyForm(), name: 'Lycée', website: 'javascript:alert(1)', founded_year: '3000' }
    expect(Object.keys(formRuleErrors(form, YEAR)).sort()).toEqual(['founded_year', 'website'])
  })
})

describe('registration names', () => {
  it.each([
    [
      { schoolName: 'Lycée Ndjo', fullName: ' Awa ' },
      { schoolName: false, fullName: false },
    ],
    [
      { schoolName: '   ', fullName: 'Awa' },
      { schoolName: true, fullName: false },
    ],
    [
      { schoolName: 'S'.repeat(201), fullName: '' },
      { schoolName: true, fullName: true },
    ],
    [
      { schoolName: 'é'.repeat(200), fullName: 'A'.repeat(200) },
      { schoolName: false, fullName: false },
    ],
  ])('%j', (form, expected) => {
    expect(registrationNameErrors(form)).toEqual(expected)
  })
})
