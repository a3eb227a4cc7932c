import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { TalvoBridge } from './bridge'
import { close, get, load } from './sql'

const invoke = vi.fn()

beforeEach(() => {
  vi.stubGlobal('window', { __TALVO_BRIDGE__: { invoke } as unknown as TalvoBridge })
})

afterEach(() => {
  vi.unstubAllGlobals()
  invoke.mockReset()
})

describe('the SQL binding', () => {
  it('loads a database by its connection string and sends it as db on every call', async () => {
    invoke.mockResolvedValueOnce('sqlite:talvo-local.db')
    const db = await load('sqlite:talvo-local.db')
    expect(db.path).toBe('sqlite:talvo-local.db')
    expect(invoke).toHaveBeenLastCalledWith('plugin:sql|load', { db: 'sqlite:talvo-local.db' }, undefined)

    invoke.mockResolvedValueOnce([{ id: 'a', data: '{}' }])
    expect(await db.select('SELECT id, data FROM students WHERE id = ?', ['a'])).toEqual([{ id: 'a', data: '{}' }])
    expect(invoke).toHaveBeenLastCalledWith(
      'plugin:sql|select',
      { db: 'sqlite:talvo-local.db', query: 'SELECT id, data FROM students WHERE id = ?', values: ['a'] },
      undefined,
    )
  })

  it("turns the service's pair into rowsAffected and lastInsertId, sending an empty values list by default", async () => {
    invoke.mockResolvedValueOnce([2, 17])
    expect(await get('sqlite:x.db').execute('DELETE FROM outbox')).toEqual({ rowsAffected: 2, lastInsertId: 17 })
    expect(invoke).toHaveBeenLastCalledWith(
      'plugin:sql|execute',
      { db: 'sqlite:x.db', query: 'DELETE FROM outbox', values: [] },
      undefined,
    )
  })

  it('closes one database or all of them', async () => {
    invoke.mockResolvedValue(true)
    expect(await close()).toBe(true)
    expect(invoke).toHaveBeenLastCalledWith('plugin:sql|close', {}, undefined)
    await get('sqlite:x.db').close()
    expect(invoke).toHaveBeenLastCalledWith('plugin:sql|close', { db: 'sqlite:x.db' }, undefined)
  })

  it("passes the service's message through as the rejection", async () => {
    invoke.mockRejectedValueOnce('database sqlite:x.db not loaded')
    await expect(get('sqlite:x.db').select('SELECT 1')).rejects.toBe('database sqlite:x.db not loaded')
  })

  it('fails plainly outside the desktop shell', async () => {
    vi.stubGlobal('window', {})
    await expect(load('sqlite:talvo-local.db')).rejects.toThrow("The desktop shell's bridge is not available")
  })
})
