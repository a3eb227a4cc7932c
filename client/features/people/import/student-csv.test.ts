import { describe, expect, it } from 'vitest'
import { IMPORT_TEMPLATE_TEXT, parseCsv, readFileText, readImportRows } from './student-csv'
import { studentsCsv } from '../students/student-export'
import { i18n } from '../../../i18n/i18n'

describe('parseCsv', () => {
  it.each([
    [
      'plain LF',
      'a,b\nc,d',
      [
        ['a', 'b'],
        ['c', 'd'],
      ],
    ],
    [
      'CRLF and lone CR',
      'a,b\r\nc,d\re,f',
      [
        ['a', 'b'],
        ['c', 'd'],
        ['e', 'f'],
      ],
    ],
    ['trailing line feed', 'a,b\n', [['a', 'b']]],
    ['quoted comma and line break stay one cell', '"Obi, Ada\nline 2",x', [['Obi, Ada\nline 2', 'x']]],
    ['doubled quotes inside quotes', '"say ""hi""",x', [['say "hi"', 'x']]],
    ['a quote mid-cell opens a quoted section', 'ab"c,d"e,f', [['abc,de', 'f']]],
    ['unclosed quote runs to the end', 'a,"b,c\nd', [['a', 'b,c\nd']]],
    [
      'blank, space-only and empty-cell records dropped, leading ones too',
      '\n  \n,,,\na,b\n\n ,\nc,d',
      [
        ['a', 'b'],
        ['c', 'd'],
      ],
    ],
    ['cells are not trimmed', ' a , b ', [[' a ', ' b ']]],
    ['trailing empty cell kept', 'a,', [['a', '']]],
    ['empty text', '', []],
  ])('%s', (_label, text, records) => {
    expect(parseCsv(text)).toEqual(records)
  })
})

describe('readImportRows', () => {
  it('maps aliased headers, trimmed and lower-cased, with the later duplicate winning', () => {
    const rows = readImportRows(
      ' First Name ,LASTNAME,Email,grade level,EMAIL,Guardian Name,guardian phone,ignored\nAda,Obi,old@x.io,Grade 7,new@x.io,Grace,677,zzz',
    )
    expect(rows).toEqual([
      {
        line: 2,
        first_name: 'Ada',
        last_name: 'Obi',
        grade_level: 'Grade 7',
        status: 'active',
        email: 'new@x.io',
        phone: null,
        guardian_name: 'Grace',
        guardian_phone: '677',
        errors: [],
      },
    ])
  })

  it('does not map snake_case headers, so every row lacks a first name', () => {
    const [row] = readImportRows('first_name,last name\nAda,Obi')
    expect(row?.errors).toEqual(['Missing first name'])
  })

  it.each([
    ['Graduated', 'active', ['Unknown status "Graduated" — defaulted to active']],
    ['INACTIVE', 'inactive', []],
    ['Active', 'active', []],
    ['', 'active', []],
  ])('status %j imports as %s', (status, expected, errors) => {
    const [row] = readImportRows(`first name,last name,status\nAda,Obi,${status}`)
    expect(row?.status).toBe(expected)
    expect(row?.errors).toEqual(errors)
  })

  it('notes in order, keeps an invalid e-mail, fills short rows and numbers lines past blank records', () => {
    const rows = readImportRows('first name,last name,status,email\n\n,,,\n,,Graduated,ada@school\nAda')
    expect(rows.map((r) => [r.line, r.errors, r.email])).toEqual([
      [
        2,
        [
          'Missing first name',
          'Missing last name',
          'Unknown status "Graduated" — defaulted to active',
          'Invalid email',
        ],
        'ada@school',
      ],
      [3, ['Missing last name'], null],
    ])
  })

  it('writes its notes in the language the interface has when the file is read', async () => {
    await i18n.changeLanguage('fr')
    try {
      const [row] = readImportRows('first name,last name,status,email\n,,Diplômé,ada@school')
      expect(row?.errors).toEqual([
        'Prénom manquant',
        'Nom de famille manquant',
        'Statut inconnu « Diplômé » — active par défaut',
        'E-mail non valide',
      ])
    } finally {
      await i18n.changeLanguage('en')
    }
  })

  it('gives nothing for an empty file and no rows for a header alone', () => {
    expect(readImportRows('')).toEqual([])
    expect(readImportRows('First name,Last name\n')).toEqual([])
  })

  it('reads its own template back as one clean row', () => {
    expect(IMPORT_TEMPLATE_TEXT).toBe(
      'First name,Last name,Grade,Status,Email,Phone,Guardian,Guardian phone\nSample,Student,Grade 7,active,,,Sample Guardian,000000000',
    )
    expect(readImportRows(IMPORT_TEMPLATE_TEXT)[0]?.errors).toEqual([])
  })
})

describe('readFileText', () => {
  it('decodes UTF-8 and drops a leading byte-order mark', async () => {
    const file = new Blob([new Uint8Array([0xef, 0xbb, 0xbf]), 'Zoé,Ébo'])
    expect(await readFileText(file)).toBe('Zoé,Ébo')
  })

  it('fails on bytes that are not UTF-8 rather than importing mangled names', async () => {
    await expect(readFileText(new Blob([new Uint8Array([0x5a, 0x6f, 0xe9])]))).rejects.toThrow()
  })
})

describe('export then import', () => {
  it('brings every field back as it was stored, formula-like text included', () => {
    const student = {
      id: 's1',
      first_name: '=Ada',
      last_name: '-Lovelace',
      grade_level: '@Form 1',
      status: 'inactive',
      email: 'ada@x.org',
      phone: '+237 670000022',
      guardian_name: '+Mum',
      guardian_phone: '+237 (6) 70-00-00-23',
    }
    const [row] = readImportRows(studentsCsv([student], new Map()))
    const { line: _line, errors, ...fields } = row!
    expect(errors).toEqual([])
    const { id: _id, ...stored } = student
    expect(fields).toEqual(stored)
  })
})
