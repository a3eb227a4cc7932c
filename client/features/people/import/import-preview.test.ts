import { describe, expect, it } from 'vitest'
import { createImportPreview } from './import-preview'
import type { ImportPreview } from './import-preview'

const file = (name: string) => new File([], name)

describe('createImportPreview', () => {
  it('clears the previous preview at once and shows a read error for an unreadable file', async () => {
    const shown: ImportPreview[] = []
    const choose = createImportPreview(
      (p) => shown.push(p),
      async (f) => {
        if (f.name === 'broken.csv') throw new TypeError('not UTF-8')
        return 'First name,Last name\nAda,Obi'
      },
    )
    await choose(file('good.csv'))
    await choose(file('broken.csv'))
    expect(shown.map((p) => [p.fileName, p.rows?.length ?? null, p.readError])).toEqual([
      ['good.csv', null, false],
      ['good.csv', 1, false],
      ['broken.csv', null, false],
      ['broken.csv', null, true],
    ])
  })

  it('never lets a slower read of an earlier file replace the later one', async () => {
    const shown: ImportPreview[] = []
    let finishFirst: (text: string) => void = () => {}
    const choose = createImportPreview(
      (p) => shown.push(p),
      (f) =>
        f.name === 'slow.csv'
          ? new Promise((resolve) => (finishFirst = resolve))
          : Promise.resolve('First name,Last name\nB,C'),
    )
    const slow = choose(file('slow.csv'))
    await choose(file('fast.csv'))
    finishFirst('First name,Last name\nA,B\nC,D')
    await slow
    expect(shown.at(-1)).toMatchObject({ fileName: 'fast.csv', readError: false })
    expect(shown.at(-1)?.rows).toHaveLength(1)
  })
})
