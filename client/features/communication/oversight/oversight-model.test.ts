import { describe, expect, it } from 'vitest'
import type { Lead } from './oversight-model'
import { actionBadgeStyle, filterLeads, leadsCsv } from './oversight-model'

const lead = (values: Partial<Lead>): Lead => ({
  id: '1',
  kind: 'demo',
  email: 'a@x.org',
  full_name: null,
  school_name: null,
  phone: null,
  source_path: null,
  locale: null,
  message: null,
  created_at: '2026-12-01T09:30:00Z',
  ...values,
})

describe('audit log labels', () => {
  it('styles each action, unknown ones as outline', () => {
    expect(['insert', 'update', 'delete', 'merge'].map(actionBadgeStyle)).toEqual([
      'secondary',
      'outline',
      'destructive',
      'outline',
    ])
  })
})

describe('leads', () => {
  it('searches e-mail, name and school, untrimmed', () => {
    const leads = [
      lead({ id: '1', email: 'ada@school.cm', full_name: 'Ada' }),
      lead({ id: '2', email: 'ben@other.org', school_name: 'Lycée du Parc' }),
    ]
    expect(filterLeads(leads, 'school.cm').map((l) => l.id)).toEqual(['1'])
    expect(filterLeads(leads, 'lycée').map((l) => l.id)).toEqual(['2'])
    expect(filterLeads(leads, '').map((l) => l.id)).toEqual(['1', '2'])
    expect(filterLeads(leads, '  ada')).toEqual([])
  })

  it('exports every cell quoted, quotes doubled, missing values empty, and formulas defused', () => {
    const csv = leadsCsv([
      lead({
        full_name: 'Ada "Lovelace"',
        email: 'ada@x.org',
        school_name: '=HYPERLINK("http://evil")',
        phone: '+237 6',
        locale: 'fr',
        message: 'Call me\nafter "5pm"',
      }),
    ])
    expect(csv.split('\n')).toEqual([
      'Type,Name,Email,School,Phone,Source,Language,Date,Message',
      '"demo","Ada ""Lovelace""","ada@x.org","\'=HYPERLINK(""http://evil"")","+237 6","","fr","2026-12-01T09:30:00.000Z","Call me',
      'after ""5pm"""',
    ])
  })
})
