// The data layer's own code for the desktop host's page, injected by the in-host benchmark and the
// desktop offline test: the mirror opens through the shell's real SQL service.
import { createClient } from '@supabase/supabase-js'
import { bindLocalAccount, getLocalDb, localGet, localQuery } from '../store/local-store'
import { enqueueWrite, pushOutbox } from '../sync/outbox'
import { pullAll } from '../sync/pull'
import { deleteLocal, saveLocal, upsertLocal } from '../hooks/record-roads'

interface BenchRequest {
  url: string
  anonKey: string
  email: string
  password: string
  schoolId: string
  classId: string
  date: string
}

async function measure(action: () => Promise<unknown>): Promise<number> {
  const start = performance.now()
  await action()
  return performance.now() - start
}

async function run(request: BenchRequest) {
  const client = createClient(request.url, request.anonKey, {
    auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false },
  })
  const { data, error } = await client.auth.signInWithPassword({ email: request.email, password: request.password })
  if (error || !data.user) throw new Error(error?.message ?? 'no user')
  bindLocalAccount(data.user.id)
  const sync = async () => {
    await pushOutbox(client)
    await pullAll(request.schoolId, undefined, client)
  }
  const firstMs = await measure(sync)
  // Reported at once: on a large school the re-sync takes as long again.
  Object.assign(window, { __talvoBenchFirstMs: firstMs })
  const resyncMs = await measure(sync)
  let matched = 0
  const reads = 10
  const readMs =
    (await measure(async () => {
      for (let i = 0; i < reads; i += 1) {
        const eq = { class_id: request.classId, date: request.date }
        matched = (await localQuery('attendance', { eq, order: { column: 'student_id' } })).length
      }
    })) / reads
  return { firstMs, resyncMs, readMs, matched }
}

Object.assign(window, {
  __talvoSyncBench: run,
  __talvoData: {
    createClient,
    bindLocalAccount,
    getLocalDb,
    localGet,
    localQuery,
    pushOutbox,
    pullAll,
    saveLocal,
    upsertLocal,
    deleteLocal,
    enqueueWrite,
  },
})
