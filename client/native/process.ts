// Restarting the desktop program: the call never resolves, since this process ends under it.
import { invoke } from './bridge'

export function relaunch(): Promise<void> {
  return invoke<void>('plugin:process|restart')
}
