import { PlaceholderPage } from '../../core/placeholder-page'

export function ReceiptPage() {
  return <PlaceholderPage path="/receipts/$paymentId" />
}

export const component = ReceiptPage
