import { useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { useStudents } from '../../data/hooks/core-queries'
import { useTableDelete, useTableSave } from '../../data/hooks/table-hooks'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { EMPTY_INVOICE, invoiceRows, type InvoiceForm } from './fee-forms'
import type { FeeItemRow, InvoiceRow, PaymentRow } from './finance-rows'
import { filterInvoices } from './ledger-figures'
import type { InvoiceFilter } from './ledger-figures'

export interface InvoiceLists {
  schoolId: string | null
  items: FeeItemRow[]
  invoices: InvoiceRow[]
  payments: PaymentRow[]
}

/** The invoices tab's filter, search and the form that issues an invoice for one fee item. */
export function useInvoicesTab({ schoolId, items, invoices, payments }: InvoiceLists) {
  const { t } = useTranslation()
  const { data: students = [] } = useStudents()
  const saveInvoice = useTableSave('invoices')
  const saveLine = useTableSave('invoice_items')
  const remove = useTableDelete('invoices')
  const [form, setForm] = useState<InvoiceForm>(EMPTY_INVOICE)
  const [filter, setFilter] = useState<InvoiceFilter>('all')
  const [search, setSearch] = useState('')
  const once = useSubmitOnce()

  // The invoice and its line are named once per submission: a retry after the line failed
  // completes the same invoice instead of issuing a second one.
  const issue = (event: FormEvent) => {
    event.preventDefault()
    void once.submit(async () => {
      const rows = invoiceRows(form, items, schoolId, new Date().toISOString())
      if (!rows) return
      const invoiceId = await saveInvoice.mutateAsync({ newId: once.newId('invoice'), values: rows.invoice })
      const { school_id, ...line } = rows.line
      await saveLine.mutateAsync({ newId: once.newId('line'), values: { school_id, invoice_id: invoiceId, ...line } })
      setForm(EMPTY_INVOICE)
      toast.success(t('app.finance.invoices.issued'))
    })
  }

  return {
    students,
    items,
    payments,
    invoices,
    shown: filterInvoices(invoices, payments, filter, search),
    filter,
    setFilter,
    search,
    setSearch,
    form,
    setField: (field: keyof InvoiceForm, value: string) => setForm((now) => ({ ...now, [field]: value })),
    issue,
    issuing: once.pending,
    remove: (id: string) => remove.mutateAsync(id),
  }
}

export type InvoicesTabState = ReturnType<typeof useInvoicesTab>
