import { PlaceholderPage } from '../../core/placeholder-page'

export function GradebookPage() {
  return <PlaceholderPage path="/gradebook" />
}

export const component = GradebookPage
