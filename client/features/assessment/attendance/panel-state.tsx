import { ReadFailed, type ReadStatus } from '../../../ui/query-state'
import { Skeleton } from '../../../ui/skeletons'

/** A side panel's state before its figures can be drawn: a placeholder or the failure. */
export function PanelState({ read }: { read: ReadStatus }) {
  return read.state === 'failed' ? (
    <ReadFailed read={read} compact />
  ) : (
    <Skeleton aria-busy="true" className="h-32 w-full" />
  )
}
