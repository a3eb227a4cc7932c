// The desktop window's web view: opening one of the client's own pages in a new web process.
import { invoke } from './bridge'

/** Never resolves when it works: the page that asks ends with its process. */
export function loadInNewProcess(path: string): Promise<void> {
  return invoke<void>('plugin:webview|load_in_new_process', { path })
}
