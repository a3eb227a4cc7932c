// The shared wait helper must fail loudly: a wait that ends quietly lets the next assertion run
// against a page that never rendered.
import assert from 'node:assert/strict'
import { test } from 'node:test'
import { waitForValue, waitUntil, WaitTimeout } from './wait.ts'

test('returns the first value the check accepts, retrying through errors', async () => {
  let calls = 0
  const value = await waitUntil(
    () => {
      calls++
      if (calls === 1) throw new Error('not yet')
      return calls >= 3 && { calls }
    },
    'three calls',
    { intervalMs: 1 },
  )
  assert.deepEqual(value, { calls: 3 })
})

test('a timeout rejects naming what was awaited and what was last seen', async () => {
  for (const [check, detail] of [
    [() => false, /last value: false/],
    [
      () => {
        throw new Error('the page is blank')
      },
      /last error: the page is blank/,
    ],
  ] as const) {
    await assert.rejects(
      waitUntil(check, 'the sign-in form', { timeoutMs: 30, intervalMs: 5 }),
      (error: unknown) =>
        error instanceof WaitTimeout &&
        /waiting for the sign-in form/.test(error.message) &&
        detail.test(error.message),
    )
  }
  await assert.rejects(
    waitForValue(
      () => 'talvo://localhost/',
      (url) => url.endsWith('/auth'),
      'the sign-in page',
      { timeoutMs: 30, intervalMs: 5 },
    ),
    /waiting for the sign-in page; last seen: "talvo:\/\/localhost\/"/,
  )
})
