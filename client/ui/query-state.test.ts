import { describe, expect, it, vi } from 'vitest'
import { combineStatus, readStatus } from './query-state'
import type { ReadLike } from './query-state'

const read = (status: ReadLike['status'], fetchStatus: ReadLike['fetchStatus'] = 'idle', error: unknown = null) => ({
  status,
  fetchStatus,
  error,
  refetch: vi.fn(),
})

describe('readStatus', () => {
  it.each([
    ['arrived', [read('success')], 'ready'],
    ['on its way', [read('pending', 'fetching')], 'loading'],
    ['waiting for the network (offline)', [read('pending', 'paused')], 'loading'],
    ['switched off until another read gives its filter', [read('pending', 'idle')], 'ready'],
    ['one arrived, one on its way', [read('success'), read('pending', 'fetching')], 'loading'],
    ['one failed while another is still on its way', [read('pending', 'fetching'), read('error')], 'failed'],
    ['refetching after a failure that had data', [read('error', 'fetching')], 'failed'],
  ])('%s: %s', (_case, reads, state) => {
    expect(readStatus(...reads).state).toBe(state)
  })

  it('retries only the reads that failed and keeps the first failure to show', () => {
    const [ok, bad] = [read('success'), read('error', 'idle', new Error('first'))]
    const status = readStatus(ok, bad, read('error', 'idle', new Error('second')))
    expect(status.error).toEqual(new Error('first'))
    status.retry()
    expect(ok.refetch).not.toHaveBeenCalled()
    expect(bad.refetch).toHaveBeenCalledOnce()
  })

  it('combines states as it combines reads', () => {
    expect(combineStatus(readStatus(read('success')), readStatus(read('pending', 'fetching'))).state).toBe('loading')
    expect(combineStatus(readStatus(read('pending', 'fetching')), readStatus(read('error'))).state).toBe('failed')
  })
})
