import { describe, expect, it } from 'vitest'
import { createPreviewController, previewErrorText, previewForCode, type InvitePreview } from './invite-preview'

function deferred() {
  const pending = new Map<string, { resolve: (name: string) => void; reject: (error: unknown) => void }>()
  const fetchName = (code: string) => new Promise<string>((resolve, reject) => pending.set(code, { resolve, reject }))
  return { pending, fetchName }
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0))

describe('invite preview controller', () => {
  it('asks nothing below 6 characters and sends the sixth', () => {
    const asked: string[] = []
    const request = createPreviewController(
      async (code) => (asked.push(code), 'x'),
      () => {},
    )
    request('ABCDE')
    request(' ABCDE ')
    expect(asked).toEqual([])
    request('ABCDEF')
    expect(asked).toEqual(['ABCDEF'])
  })

  it.each([
    ['B replies before A', ['B', 'A'], { code: 'ABCDEFGB', name: 'Name of ABCDEFGB', error: null }],
    ['A replies after B', ['A', 'B'], { code: 'ABCDEFGB', name: 'Name of ABCDEFGB', error: null }],
  ])('latest code wins when %s', async (_label, order, expected) => {
    const { pending, fetchName } = deferred()
    const shown: (InvitePreview | null)[] = []
    const request = createPreviewController(fetchName, (p) => shown.push(p))
    request('ABCDEFGA')
    request('ABCDEFGB')
    for (const which of order) pending.get(`ABCDEFG${which}`)?.resolve(`Name of ABCDEFG${which}`)
    await settle()
    expect(shown).toEqual([expected])
  })

  it('ignores a stale failure and shows the current one with its message or the fallback', async () => {
    const { pending, fetchName } = deferred()
    const shown: (InvitePreview | null)[] = []
    const request = createPreviewController(fetchName, (p) => shown.push(p))
    request('AAAAAAAA')
    request('BBBBBBBB')
    pending.get('AAAAAAAA')?.reject(new Error('Too many attempts, try again in a minute'))
    pending.get('BBBBBBBB')?.reject({})
    await settle()
    expect(shown).toEqual([{ code: 'BBBBBBBB', name: null, error: 'This invite code is not valid.' }])
  })

  it('clears the preview when the code gets shorter than 6 and a late reply for the long code stays hidden', async () => {
    const { pending, fetchName } = deferred()
    const shown: (InvitePreview | null)[] = []
    const request = createPreviewController(fetchName, (p) => shown.push(p))
    request('ABCDEFGH')
    request('ABC')
    pending.get('ABCDEFGH')?.resolve('Late')
    await settle()
    expect(shown).toEqual([null])
  })

  it('shows a preview only for the code now typed', () => {
    const preview: InvitePreview = { code: 'ABCDEFGH', name: 'Ada Obi', error: null }
    expect(previewForCode(preview, ' ABCDEFGH ')).toBe(preview)
    expect(previewForCode(preview, 'ABCDEFGJ')).toBeNull()
  })
})

describe('previewErrorText', () => {
  it.each([
    [
      new Error('This invite code has expired. Ask your school for a new one.'),
      'This invite code has expired. Ask your school for a new one.',
    ],
    [{ message: 'Too many attempts, try again in a minute', status: 429 }, 'Too many attempts, try again in a minute'],
    [{ status: 429 }, 'Too many attempts, try again in a minute'],
    [new Error(''), 'This invite code is not valid.'],
    ['nonsense', 'This invite code is not valid.'],
  ])('%j shows %j', (error, text) => {
    expect(previewErrorText(error)).toBe(text)
  })
})
