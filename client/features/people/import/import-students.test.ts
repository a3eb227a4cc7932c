import { describe, expect, it } from 'vitest'
import type { DataRecord } from '../../../data/store/mirror-query'
import { importStudentRows } from './import-students'
import { readImportRows } from './student-csv'
import { i18n } from '../../../i18n/i18n'

const csv = (count: number) =>
  ['First name,Last name', 'Only,', ...Array.from({ length: count }, (_, i) => `Pupil${i},Test`)].join('\n')

describe('importStudentRows', () => {
  it('sends 1,200 rows as 500, 500 and 200 with fresh ids and the school, skipping rows without both names', async () => {
    const slices: DataRecord[][] = []
    const count = await importStudentRows('school-1', readImportRows(csv(1200)), {
      insertSlice: async (records) => void slices.push(records),
    })
    expect(count).toBe(1200)
    expect(slices.map((s) => s.length)).toEqual([500, 500, 200])
    expect(slices[0]?.[0]).toMatchObject({ school_id: 'school-1', first_name: 'Pupil0', status: 'active' })
    expect(new Set(slices.flat().map((r) => r.id)).size).toBe(1200)
  })

  it('stops at a failed slice and says how many and which lines were written', async () => {
    let calls = 0
    const run = importStudentRows('s', readImportRows(csv(1200)), {
      insertSlice: async () => {
        calls += 1
        if (calls === 3) throw new Error('row cap reached')
      },
    })
    // Line 2 is the skipped row, so the written students sit on lines 3 to 1002.
    await expect(run).rejects.toThrow(
      'Import stopped after 1000 student(s): row cap reached (file lines 3–1002 were written)',
    )
  })

  it('in the desktop shell enqueues one insert per row and keeps those enqueued before a failure', async () => {
    const enqueued: DataRecord[] = []
    const run = importStudentRows('s', readImportRows(csv(3)), {
      enqueue: async (record) => {
        if (enqueued.length === 2) throw new Error('disk full')
        enqueued.push(record)
      },
    })
    await expect(run).rejects.toThrow('Import stopped after 2 student(s): disk full')
    expect(enqueued.map((r) => r.first_name)).toEqual(['Pupil0', 'Pupil1'])
  })

  it('says where it stopped in the interface language, the cause in its own words', async () => {
    await i18n.changeLanguage('fr')
    try {
      const failing = (error: Error) =>
        importStudentRows('s', readImportRows(csv(3)), {
          insertSlice: async () => Promise.reject(error),
        })
      await expect(failing(new Error('row cap reached'))).rejects.toThrow(
        'Importation interrompue après 0 élève(s) : row cap reached',
      )
      // A database text is not shown: the generic sentence takes its place.
      await expect(failing(new Error('SQLITE_FULL: database or disk is full'))).rejects.toThrow(
        'Importation interrompue après 0 élève(s) : Une erreur est survenue. Veuillez réessayer.',
      )
      let calls = 0
      const second = importStudentRows('s', readImportRows(csv(600)), {
        insertSlice: async () => {
          calls += 1
          if (calls === 2) throw new TypeError('Failed to fetch')
        },
      })
      await expect(second).rejects.toThrow(
        'Importation interrompue après 500 élève(s) : Impossible de joindre le serveur. Vérifiez la connexion et ' +
          'réessayez. (lignes 3 à 502 du fichier enregistrées)',
      )
    } finally {
      await i18n.changeLanguage('en')
    }
  })
})
