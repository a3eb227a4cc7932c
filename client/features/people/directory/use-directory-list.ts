import { useDeferredValue, useState } from 'react'
import type { ListView } from '../../../ui/list-controls'

/** A directory list's search and view. The field follows each keystroke at once; `query`, which the list
 * is filtered by, follows when React has time. */
export function useDirectoryList() {
  const [search, setSearch] = useState('')
  const query = useDeferredValue(search)
  const [view, setView] = useState<ListView>('table')
  return { search, setSearch, query, view, setView }
}
