import { describe, expect, it } from 'vitest'
import type { AuthChangeEvent } from '@supabase/supabase-js'
import { authEventEffects } from './auth-events'

describe('authentication events', () => {
  it.each<[AuthChangeEvent, boolean, boolean]>([
    ['SIGNED_IN', true, true],
    ['USER_UPDATED', true, true],
    ['SIGNED_OUT', true, false],
    ['INITIAL_SESSION', false, false],
    ['TOKEN_REFRESHED', false, false],
    ['PASSWORD_RECOVERY', false, false],
  ])('%s: routes %s, queries %s', (event, invalidateRoutes, invalidateQueries) => {
    expect(authEventEffects(event)).toEqual({ invalidateRoutes, invalidateQueries })
  })
})
