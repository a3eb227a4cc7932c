import { PlaceholderPage } from '../core/placeholder-page'

export function DownloadPage() {
  return <PlaceholderPage path="/download" />
}

export const component = DownloadPage
