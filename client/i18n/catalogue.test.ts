import { readFileSync } from 'node:fs'
import { describe, expect, it } from 'vitest'
import en from './en.json'
import fr from './fr.json'

// The two catalogues must stay interchangeable: screens look texts up by key in
// whichever language is active and fall back to English only for missing keys.

type Tree = { [name: string]: Leaf | Tree }
type ListEntry = Record<string, string | string[]>
type Leaf = string | ListEntry[]

interface Entry {
  key: string
  value: Leaf
}

function leaves(tree: Tree, prefix = ''): Entry[] {
  return Object.entries(tree).flatMap(([name, value]) => {
    const key = prefix + name
    if (typeof value === 'string' || Array.isArray(value)) return [{ key, value }]
    return leaves(value, `${key}.`)
  })
}

// Every text of a catalogue with a path naming it, list members included.
function texts(tree: Tree): Array<[string, string]> {
  return leaves(tree).flatMap(({ key, value }): Array<[string, string]> => {
    if (typeof value === 'string') return [[key, value]]
    return value.flatMap((entry, i) =>
      Object.entries(entry).flatMap(([member, text]) =>
        (Array.isArray(text) ? text : [text]).map((t, p): [string, string] => [
          `${key}[${i}].${member}${Array.isArray(text) ? `[${p}]` : ''}`,
          t,
        ]),
      ),
    )
  })
}

// One line per key in catalogue order; a list key adds "[length] member member…".
const expected = readFileSync(new URL('./catalogue-keys.txt', import.meta.url), 'utf8')
  .split('\n')
  .filter((line) => line.trim() !== '')
  .map((line) => {
    const m = /^([\w.]+)(?: \[(\d+)\] ([\w ]+))?$/.exec(line)
    if (!m?.[1]) throw new Error(`bad key line: ${line}`)
    return { key: m[1], length: m[2] ? Number(m[2]) : undefined, members: m[3]?.split(' ') }
  })

const catalogues = { en: en as Tree, fr: fr as Tree }

// Words spelt the same in both languages (and names, versions, contact data).
const SAME_IN_BOTH = new Set([
  '—',
  'Action',
  'Actions',
  'Absent',
  'Android',
  'Classes',
  'classes',
  'Code',
  'Coefficient',
  'Coefficient {{value}}',
  'Communication',
  'Contact',
  'Date',
  'Description',
  'Engagement',
  'MATH',
  'Message',
  'Messages',
  'Net',
  'Note',
  'Parent',
  'Type',
  'Urgent',
  'Version',
  'Windows',
  'Talvo Lumenfold Mobile',
  'Talvo Lumenfold Desktop',
  'Talvo Lumenfold Web',
  'v1.0.0',
  'v0.1.0',
  'hello@talvo.org',
  '+237 650 00 00 00',
  '{{day}} · {{date}}',
  '{{count}} absence',
  '{{count}} absences',
])

const placeholders = (text: string) => [...text.matchAll(/\{\{(\w+)\}\}/g)].map((m) => m[1]).sort()

describe('translation catalogues', () => {
  it.each(Object.entries(catalogues))('%s holds exactly the expected keys in order', (_lang, tree) => {
    expect(leaves(tree).map((e) => e.key)).toEqual(expected.map((e) => e.key))
    expect(Object.keys(tree)).toEqual([
      'common',
      'nav',
      'landing',
      'auth',
      'reset',
      'dashboard',
      'roles',
      'students',
      'onboarding',
      'consent',
      'leads',
      'pages',
      'app',
    ])
    expect(Object.keys(tree.app ?? {})).toHaveLength(23)
    expect(expected).toHaveLength(1225)
    expect(texts(tree)).toHaveLength(1427)
  })

  it('lists have the same length, members and paragraph counts in both languages', () => {
    const enLeaves = new Map(leaves(catalogues.en).map((e) => [e.key, e.value]))
    const frLeaves = new Map(leaves(catalogues.fr).map((e) => [e.key, e.value]))
    for (const { key, length, members } of expected) {
      const enValue = enLeaves.get(key)!
      const frValue = frLeaves.get(key)!
      if (length === undefined) {
        expect(typeof enValue, key).toBe('string')
        expect(typeof frValue, key).toBe('string')
        continue
      }
      for (const list of [enValue, frValue]) {
        expect(Array.isArray(list) && list.length, key).toBe(length)
        for (const entry of list as ListEntry[]) expect(Object.keys(entry), key).toEqual(members)
      }
      const shape = (list: Leaf) =>
        (list as ListEntry[]).map((entry) => Object.values(entry).map((v) => (Array.isArray(v) ? v.length : typeof v)))
      expect(shape(frValue), key).toEqual(shape(enValue))
    }
  })

  it('every text is non-empty, with well-formed placeholders that match across languages', () => {
    const frTexts = new Map(texts(catalogues.fr))
    for (const [path, text] of texts(catalogues.en)) {
      const other = frTexts.get(path)!
      for (const t of [text, other]) {
        expect(t.trim(), path).not.toBe('')
        // Whatever is left once the {{name}} placeholders are removed holds no brace.
        expect(t.replace(/\{\{[A-Za-z]\w*\}\}/g, ''), path).not.toMatch(/[{}]/)
      }
      expect(placeholders(other), path).toEqual(placeholders(text))
    }
  })

  it('plural entries follow the bare/_other layout, and _one/_other/bare for the subjects summary', () => {
    const keys = expected.map((e) => e.key)
    const suffixed = keys.filter((k) => /_(one|other)$/.test(k))
    expect(suffixed).toEqual([
      'common.deleteRefused.count.marks_other',
      'common.deleteRefused.count.report_remarks_other',
      'common.deleteRefused.count.attendance_other',
      'common.deleteRefused.count.student_fees_other',
      'common.deleteRefused.count.payments_other',
      'app.subjects.summary_one',
      'app.subjects.summary_other',
      'app.attendance.absenceCount_other',
      'app.attendance.stillUnmarked_other',
      'app.gradebook.marksEntered_other',
      'app.reports.daysCount_other',
      'app.reports.gradedLearnerCount_other',
      'app.reports.learnerCount_other',
      'app.timetable.periodsScheduled_other',
    ])
    const enTexts = new Map(texts(catalogues.en))
    for (const key of suffixed) {
      const bare = key.replace(/_(one|other)$/, '')
      expect(keys, key).toContain(bare)
      expect(placeholders(enTexts.get(key)!), key).toContain('count')
    }
  })

  it('French texts are translations, typeset with a plain space before : ? ! ;', () => {
    const enTexts = new Map(texts(catalogues.en))
    for (const [path, text] of texts(catalogues.fr)) {
      if (text === enTexts.get(path)) expect(SAME_IN_BOTH, `${path}: ${text}`).toContain(text)
      expect(text, path).not.toMatch(/[\u00a0\u202f]/)
      expect(text, path).not.toMatch(/[^\s][:?!;](\s|$)/)
      expect(text, path).not.toMatch(/ {2}/)
    }
    for (const [path, text] of enTexts) expect(text, path).not.toMatch(/\.\.\./)
  })
})
