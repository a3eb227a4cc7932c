// Typed access to the desktop shell's request bridge (window.__TALVO_BRIDGE__), which the shell
// injects into its own pages before their scripts run.

export type InvokeArgs = Record<string, unknown>

export interface InvokeOptions {
  headers?: Record<string, string>
}

export interface BridgeChannel<T> {
  readonly id: number
  onmessage: (message: T) => void
  toJSON(): string
}

export interface BridgeResource {
  readonly rid: number
  close(): Promise<void>
}

export interface TalvoBridge {
  invoke<T>(command: string, args?: InvokeArgs, options?: InvokeOptions): Promise<T>
  transformCallback(callback: (data: unknown) => void, once?: boolean): number
  unregisterCallback(id: number): void
  Channel: new <T>(onmessage?: (message: T) => void) => BridgeChannel<T>
  Resource: new (rid: number) => BridgeResource
}

declare global {
  interface Window {
    __TALVO_BRIDGE__?: TalvoBridge
  }
}

export function desktopBridge(): TalvoBridge {
  const bridge = typeof window === 'undefined' ? undefined : window.__TALVO_BRIDGE__
  if (!bridge) throw new Error("The desktop shell's bridge is not available")
  return bridge
}

// Calls a native command; a failed call rejects with the service's message as a plain string.
export function invoke<T>(command: string, args: InvokeArgs = {}, options?: InvokeOptions): Promise<T> {
  try {
    return desktopBridge().invoke<T>(command, args, options)
  } catch (error) {
    return Promise.reject(error)
  }
}
