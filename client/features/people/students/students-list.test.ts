import { describe, expect, it } from 'vitest'
import { studentsCsv } from './student-export'
import { filterStudents, gradeOptions, studentFigures } from './student-filters'
import { buildStudentInsights, studentBalances } from './student-insights'
import { EMPTY_STUDENT_FORM, studentInitials, studentValues } from './student-model'
import type { Student } from './student-model'

const student = (id: string, extra: Partial<Student> = {}): Student => ({
  id,
  first_name: 'Ada',
  last_name: 'Obi',
  status: 'active',
  ...extra,
})

describe('buildStudentInsights', () => {
  const insights = buildStudentInsights({
    attendance: [
      { student_id: 'a', records: 3, attended: 2 },
      { student_id: 'b', records: 2, attended: 0 },
      { student_id: 'h', records: 8, attended: 7 },
    ],
    balances: studentBalances(
      [
        { student_id: 'a', amount_due: 100, discount_amount: 30 },
        { student_id: 'a', amount_due: '50', discount_amount: null },
        { student_id: 'b', amount_due: 10, discount_amount: 40 },
      ],
      [
        { student_id: 'a', amount: 20, invoice_id: null },
        { student_id: 'a', amount: 500, invoice_id: 'inv-1' },
        { student_id: 'b', amount: 25 },
      ],
    ),
    classes: [
      { student_id: 'a', classes: ['Form 1A', 'Choir'] },
      { student_id: 'c', classes: ['Band'] },
    ],
  })

  it('rates attendance as the share of records attended, rounding halves up, none without records', () => {
    expect(insights.get('a')).toMatchObject({ present: 2, records: 3, attendanceRate: 67 })
    expect(insights.get('b')).toMatchObject({ present: 0, records: 2, attendanceRate: 0 })
    // 7 of 8 = 87.5 % → 88
    expect(insights.get('h')?.attendanceRate).toBe(88)
    expect(insights.get('c')?.attendanceRate).toBeNull()
  })

  it('sets term payments against net term charges and leaves invoice payments out', () => {
    expect(insights.get('a')).toMatchObject({ billed: 120, paid: 20, balance: 100 })
    // A discount larger than the charge bills 0; the payment leaves the student in credit.
    expect(insights.get('b')).toMatchObject({ billed: 0, paid: 25, balance: -25 })
  })

  it('lists class names in the order given', () => {
    expect(insights.get('a')?.classes).toEqual(['Form 1A', 'Choir'])
    expect(insights.get('b')?.classes).toEqual([])
  })

  it('sums only positive balances into the outstanding figure', () => {
    const students = [student('a', { grade_level: 'Grade 7' }), student('b', { status: 'inactive' }), student('z')]
    expect(studentFigures(students, insights)).toEqual({ total: 3, active: 2, grades: 1, outstanding: 100 })
  })
})

describe('filterStudents', () => {
  const list = [
    student('1', { first_name: 'Ada', guardian_name: 'Grace Obi', phone: '677 12 34', grade_level: 'Grade 7' }),
    student('2', { first_name: 'Bola', last_name: 'Ndi', email: 'bola@school.example', status: 'inactive' }),
  ]
  it.each([
    ['guardian name', { search: 'grace', grade: 'all', status: 'all' }, ['1']],
    ['e-mail', { search: 'BOLA@', grade: 'all', status: 'all' }, ['2']],
    ['phone is not searched', { search: '677', grade: 'all', status: 'all' }, []],
    ['grade is not searched', { search: 'grade 7', grade: 'all', status: 'all' }, []],
    ['search is not trimmed', { search: ' ada', grade: 'all', status: 'all' }, []],
    ['grade filter', { search: '', grade: 'Grade 7', status: 'all' }, ['1']],
    ['status filter', { search: '', grade: 'all', status: 'inactive' }, ['2']],
  ])('%s', (_label, filters, ids) => {
    expect(filterStudents(list, filters).map((s) => s.id)).toEqual(ids)
  })

  it('offers grades in code-unit order', () => {
    const grades = ['Grade 7', 'Grade 10', '', 'Grade 7', 'grade 1'].map((g, i) =>
      student(String(i), { grade_level: g }),
    )
    expect(gradeOptions(grades)).toEqual(['Grade 10', 'Grade 7', 'grade 1'])
  })
})

describe('studentsCsv', () => {
  it('writes 13 columns, pipes between classes, plain numbers and formula-safe names', () => {
    const insights = buildStudentInsights({
      attendance: [{ student_id: 'a', records: 1, attended: 1 }],
      balances: studentBalances([{ student_id: 'a', amount_due: 1500 }], [{ student_id: 'a', amount: 500 }]),
      classes: [{ student_id: 'a', classes: ['Form 1A', 'Choir'] }],
    })
    const csv = studentsCsv(
      [
        student('a', { first_name: '=Eve', guardian_name: 'Obi, Grace', grade_level: 'Grade 7' }),
        student('b', { first_name: 'Kofi', last_name: 'Mensah' }),
      ],
      insights,
    )
    expect(csv.split('\n')).toEqual([
      'First name,Last name,Grade,Status,Email,Phone,Guardian,Guardian phone,Classes,Attendance %,Billed,Paid,Balance',
      `"'=Eve",Obi,Grade 7,active,,,"Obi, Grace",,Form 1A | Choir,100,1500,500,1000`,
      'Kofi,Mensah,,active,,,,,,,0,0,0',
    ])
    expect(csv.endsWith('\n')).toBe(false)
  })
})

describe('small rules', () => {
  it.each([
    [{ first_name: 'ada', last_name: 'obi' }, 'AO'],
    [{ first_name: '', last_name: 'obi' }, 'O'],
    [{ first_name: '', last_name: '' }, '?'],
  ])('initials of %j are %s', (names, expected) => {
    expect(studentInitials(names)).toBe(expected)
  })

  it('saves blank optional fields as null and typed text as typed', () => {
    const values = studentValues(
      { ...EMPTY_STUDENT_FORM, first_name: ' Ada ', last_name: 'Obi', phone: '' },
      'school-1',
    )
    expect(values).toEqual({
      first_name: ' Ada ',
      last_name: 'Obi',
      grade_level: null,
      status: 'active',
      email: null,
      phone: null,
      guardian_name: null,
      guardian_phone: null,
      school_id: 'school-1',
    })
  })
})
