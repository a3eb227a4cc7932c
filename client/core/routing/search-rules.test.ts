import { defaultParseSearch } from '@tanstack/react-router'
import { describe, expect, it } from 'vitest'
import { validateAuthSearch, validateInviteSearch, validateTermSearch } from './search-rules'

// Each case starts from the query string as the router parses it by default, so the
// table also pins how numbers, booleans and JSON texts arrive.
// The rules' parameter types carry the router's input marker; the parsed query is plain.
type Rule = (search: never) => unknown
const cases: Array<[string, Rule, string, unknown]> = [
  ['auth', validateAuthSearch, '', { mode: 'signin' }],
  ['auth', validateAuthSearch, '?mode=signup', { mode: 'signup' }],
  ['auth', validateAuthSearch, '?mode=signin', { mode: 'signin' }],
  ['auth', validateAuthSearch, '?mode=SIGNUP', { mode: 'signin' }],
  ['auth', validateAuthSearch, '?mode=register', { mode: 'signin' }],
  ['auth', validateAuthSearch, '?mode=signup&mode=signup', { mode: 'signin' }],
  ['auth', validateAuthSearch, '?mode=%22signup%22', { mode: 'signup' }],
  ['invite', validateInviteSearch, '?invite=AB3CD45E', { invite: 'AB3CD45E' }],
  ['invite', validateInviteSearch, '?invite=23456789', {}],
  ['invite', validateInviteSearch, '?invite=true', {}],
  ['invite', validateInviteSearch, '?invite=false', {}],
  ['invite', validateInviteSearch, '', {}],
  ['invite', validateInviteSearch, '?invite=', { invite: '' }],
  ['invite', validateInviteSearch, '?invite=A&invite=B', {}],
  ['invite', validateInviteSearch, '?invite=%7B%22a%22%3A1%7D', {}],
  [
    'term',
    validateTermSearch,
    '?term=5f0c6a4e-2b1d-4c3e-9f8a-7b6c5d4e3f2a',
    { term: '5f0c6a4e-2b1d-4c3e-9f8a-7b6c5d4e3f2a' },
  ],
  ['term', validateTermSearch, '?term=2024', {}],
  ['term', validateTermSearch, '', {}],
]

describe('search rules after the default query-string parsing', () => {
  it.each(cases)('%s %s', (_name, rule, query, expected) => {
    expect((rule as (search: Record<string, unknown>) => unknown)(defaultParseSearch(query))).toEqual(expected)
  })

  it('keeps only the rule’s own parameter', () => {
    expect(validateInviteSearch(defaultParseSearch('?invite=ABCD2345&utm=x') as never)).toEqual({ invite: 'ABCD2345' })
    expect(validateAuthSearch(defaultParseSearch('?mode=signup&next=/students') as never)).toEqual({ mode: 'signup' })
  })
})
