import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../core/routing/route-meta'
import { DuplicateStudentsPage } from '../../../features/people/duplicates/duplicate-students-page'

export const Route = createFileRoute('/_authenticated/duplicate-students')({
  head: routeHead('/duplicate-students'),
  component: DuplicateStudentsPage,
})
