import { PlaceholderPage } from '../../core/placeholder-page'

export function LibraryPage() {
  return <PlaceholderPage path="/library" />
}

export const component = LibraryPage
