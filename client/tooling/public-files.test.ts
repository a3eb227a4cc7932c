import { readFileSync } from 'node:fs'
import { join } from 'node:path'
import { describe, expect, it } from 'vitest'

const read = (name: string) => readFileSync(join(import.meta.dirname, '..', 'public', name))

describe('static files served beside the client', () => {
  it('robots.txt names four crawlers, then every crawler, all allowed', () => {
    const groups = read('robots.txt').toString('utf8').trim().split('\n\n')
    expect(groups).toEqual(
      ['Googlebot', 'Bingbot', 'Twitterbot', 'facebookexternalhit', '*'].map(
        (agent) => `User-agent: ${agent}\nAllow: /`,
      ),
    )
  })

  it('the update manifest sample announces 0.4.0 for windows-x86_64 with a minisign signature', () => {
    const manifest = JSON.parse(read('downloads/latest.json').toString('utf8'))
    expect(manifest.version).toBe('0.4.0')
    expect(Number.isNaN(Date.parse(manifest.pub_date))).toBe(false)
    expect(Object.keys(manifest.platforms)).toEqual(['windows-x86_64'])
    const entry = manifest.platforms['windows-x86_64']
    expect(new URL(entry.url).protocol).toBe('https:')
    const signatureFile = Buffer.from(entry.signature, 'base64').toString('utf8')
    expect(signatureFile).toMatch(/^untrusted comment: .*\n[A-Za-z0-9+/=]+\ntrusted comment: .*\n[A-Za-z0-9+/=]+\n$/)
  })

  it('favicon.png is a 64 x 64 PNG', () => {
    const png = read('favicon.png')
    expect(png.subarray(0, 8)).toEqual(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]))
    expect(png.subarray(12, 16).toString('ascii')).toBe('IHDR')
    expect([png.readUInt32BE(16), png.readUInt32BE(20)]).toEqual([64, 64])
  })
})
