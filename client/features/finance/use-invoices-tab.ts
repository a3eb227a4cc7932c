import { useCallback, useMemo, useState, type FormEvent } from 'react'
import { useTranslation } from 'react-i18next'
import { useTableDelete, useTableSave } from '../../data/hooks/table-hooks'
import { toast } from '../../ui/toaster'
import { useSubmitOnce } from '../../ui/use-submit-once'
import { EMPTY_INVOICE, invoiceRows, type InvoiceForm } from './fee-forms'
import { useStudentNames } from '../../data/hooks/core-queries'
import type { FeeItemRow, InvoiceRow } from './finance-rows'
import { filterInvoices } from './ledger-figures'
import type { InvoiceFilter, InvoicePaid } from './ledger-figures'

export interface InvoiceLists {
  schoolId: string | null
  items: FeeItemRow[]
  invoices: InvoiceRow[]
  paid: InvoicePaid
  /** Whether the tab has been shown: its student picker reads the students only then. */
  opened: boolean
}

/** The invoices tab's filter, search and the form that issues an invoice for one fee item. */
export function useInvoicesTab({ schoolId, items, invoices, paid, opened }: InvoiceLists) {
  const { t } = useTranslation()
  const { data: students } = useStudentNames(opened)
  // Built once per read: a keystroke in the search must not rebuild a picker of every student.
  const studentChoices = useMemo(
    () => (students ?? []).map((s) => ({ value: s.id, label: `${s.first_name} ${s.last_name}` })),
    [students],
  )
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

  const setField = useCallback(
    (field: keyof InvoiceForm, value: string) => setForm((now) => ({ ...now, [field]: value })),
    [],
  )

  return {
    studentChoices,
    items,
    paid,
    invoices,
    shown: useMemo(() => filterInvoices(invoices, paid, filter, search), [invoices, paid, filter, search]),
    filter,
    setFilter,
    search,
    setSearch,
    form,
    setField,
    issue,
    issuing: once.pending,
    remove: (id: string) => remove.mutateAsync(id),
  }
}

export type InvoicesTabState = ReturnType<typeof useInvoicesTab>
