// The update service's page-side binding: a check that returns the found update as an object
// whose operations download, verify and install it through the shell.
import { desktopBridge, invoke } from './bridge'

export type UpdateProgressEvent =
  | { event: 'Started'; data: { contentLength: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished' }

export interface CheckOptions {
  headers?: Record<string, string>
  timeout?: number
  proxy?: string
  target?: string
  allowDowngrades?: boolean
}

export interface DownloadOptions {
  headers?: Record<string, string>
  timeout?: number
}

export interface UpdateInfo {
  rid: number
  currentVersion: string
  version: string
  date: string | null
  body: string | null
  rawJson: Record<string, unknown>
}

function wireOptions<T extends { headers?: Record<string, string> }>(options: T | undefined) {
  if (!options) return {}
  const { headers, ...rest } = options
  return headers ? { ...rest, headers: Object.entries<string>(headers) } : rest
}

export class Update {
  readonly available = true
  readonly rid: number
  readonly currentVersion: string
  readonly version: string
  readonly date: string | null
  readonly body: string | null
  readonly rawJson: Record<string, unknown>
  #bytesRid: number | null = null

  constructor(info: UpdateInfo) {
    this.rid = info.rid
    this.currentVersion = info.currentVersion
    this.version = info.version
    this.date = info.date
    this.body = info.body
    this.rawJson = info.rawJson
  }

  #channel(onEvent?: (event: UpdateProgressEvent) => void) {
    const { Channel } = desktopBridge()
    return new Channel<UpdateProgressEvent>(onEvent)
  }

  async download(onEvent?: (event: UpdateProgressEvent) => void, options?: DownloadOptions): Promise<void> {
    this.#bytesRid = await invoke<number>('plugin:updater|download', {
      onEvent: this.#channel(onEvent),
      rid: this.rid,
      ...wireOptions(options),
    })
  }

  async install(options?: Record<string, unknown>): Promise<void> {
    if (this.#bytesRid === null) throw new Error('Update.install called before Update.download')
    const bytesRid = this.#bytesRid
    this.#bytesRid = null
    await invoke('plugin:updater|install', { updateRid: this.rid, bytesRid, ...options })
  }

  async downloadAndInstall(
    onEvent?: (event: UpdateProgressEvent) => void,
    options?: DownloadOptions & { restartAfterInstall?: boolean },
  ): Promise<void> {
    await invoke('plugin:updater|download_and_install', {
      onEvent: this.#channel(onEvent),
      rid: this.rid,
      ...wireOptions(options),
    })
  }

  async close(): Promise<void> {
    if (this.#bytesRid !== null) await invoke('plugin:resources|close', { rid: this.#bytesRid })
    this.#bytesRid = null
    await invoke('plugin:resources|close', { rid: this.rid })
  }
}

export async function check(options?: CheckOptions): Promise<Update | null> {
  const info = await invoke<UpdateInfo | null>('plugin:updater|check', wireOptions(options))
  return info ? new Update(info) : null
}
