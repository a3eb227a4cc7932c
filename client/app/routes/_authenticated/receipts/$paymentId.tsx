import { createFileRoute } from '@tanstack/react-router'
import { routeHead } from '../../../../core/routing/route-meta'
import { component } from '../../../../features/finance/receipt-page'

export const Route = createFileRoute('/_authenticated/receipts/$paymentId')({
  head: routeHead('/receipts/$paymentId'),
  component,
})
