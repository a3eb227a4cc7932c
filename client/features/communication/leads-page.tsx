import { useEffect, useState } from 'react'
import { useQuery } from '@tanstack/react-query'
import { useNavigate } from '@tanstack/react-router'
import { Download, Mail, Users } from 'lucide-react'
import { backendClient } from '../../core/backend/backend-client'
import { downloadText } from '../../data/values/csv'
import { formatDay } from '../../data/values/format'
import { fetchIsPlatformStaff } from '../../shell/platform-staff'
import { Badge } from '../../ui/badge'
import { Button } from '../../ui/button'
import { Card, CardContent } from '../../ui/card'
import { Input } from '../../ui/input'
import { PageHeader } from '../../ui/page-header'
import { FigureValue, QueryState, readStatus } from '../../ui/query-state'
import { TableSkeleton } from '../../ui/skeletons'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../ui/table'
import { LEADS_FILE_NAME, filterLeads, leadsCsv } from './oversight/oversight-model'

const COLUMNS = ['Type', 'Name', 'Email', 'School', 'Phone', 'Message', 'Source', 'Date'] as const

export function LeadsPage() {
  const navigate = useNavigate()
  const staff = useQuery({ queryKey: ['is-platform-staff'], queryFn: fetchIsPlatformStaff })
  const isStaff = staff.data === true
  const leads = useQuery({
    queryKey: ['marketing-leads'],
    enabled: isStaff,
    queryFn: async () => {
      const { data, error } = await backendClient
        .from('marketing_leads')
        .select('*')
        .order('created_at', { ascending: false })
      if (error) throw new Error(error.message)
      return data ?? []
    },
  })
  const [search, setSearch] = useState('')

  useEffect(() => {
    if (!staff.isLoading && !isStaff) void navigate({ to: '/dashboard', replace: true })
  }, [staff.isLoading, isStaff, navigate])

  if (staff.isLoading) return <TableSkeleton />
  if (!isStaff) return null
  const shown = filterLeads(leads.data ?? [], search)
  const count = (kind: string) => shown.filter((lead) => lead.kind === kind).length

  return (
    <div className="space-y-6">
      <PageHeader
        title="Leads"
        description="Newsletter sign-ups and demo requests captured from the public website."
        action={
          <Button
            variant="outline"
            disabled={shown.length === 0}
            onClick={() => downloadText(leadsCsv(shown), LEADS_FILE_NAME)}
          >
            <Download className="mr-2 h-4 w-4" />
            Export CSV
          </Button>
        }
      />
      <div className="grid gap-4 sm:grid-cols-2">
        <Card>
          <CardContent className="flex items-center gap-3 p-4">
            <Mail className="h-5 w-5 text-primary" />
            <div>
              <p className="text-xs text-muted-foreground">Newsletter sign-ups</p>
              <div className="text-xl font-semibold" data-testid="leads-newsletter">
                <FigureValue read={readStatus(leads)}>{count('newsletter')}</FigureValue>
              </div>
            </div>
          </CardContent>
        </Card>
        <Card>
          <CardContent className="flex items-center gap-3 p-4">
            <Users className="h-5 w-5 text-primary" />
            <div>
              <p className="text-xs text-muted-foreground">Demo requests</p>
              <div className="text-xl font-semibold" data-testid="leads-demo">
                <FigureValue read={readStatus(leads)}>{count('demo')}</FigureValue>
              </div>
            </div>
          </CardContent>
        </Card>
      </div>
      <Input
        value={search}
        placeholder="Search by name, email or school"
        onChange={(event) => setSearch(event.target.value)}
      />
      <QueryState read={readStatus(leads)} loading={<TableSkeleton />}>
        <div className="overflow-x-auto rounded-lg border">
          <Table>
            <TableHeader>
              <TableRow>
                {COLUMNS.map((column) => (
                  <TableHead key={column}>{column}</TableHead>
                ))}
              </TableRow>
            </TableHeader>
            <TableBody>
              {shown.length === 0 ? (
                <TableRow>
                  <TableCell colSpan={COLUMNS.length} className="text-center text-muted-foreground">
                    No submissions yet.
                  </TableCell>
                </TableRow>
              ) : (
                shown.map((lead) => (
                  <TableRow key={lead.id}>
                    <TableCell>
                      <Badge variant={lead.kind === 'demo' ? 'default' : 'secondary'}>{lead.kind}</Badge>
                    </TableCell>
                    <TableCell>{lead.full_name ?? '—'}</TableCell>
                    <TableCell className="font-medium">{lead.email}</TableCell>
                    <TableCell>{lead.school_name ?? '—'}</TableCell>
                    <TableCell>{lead.phone ?? '—'}</TableCell>
                    <TableCell className="max-w-md whitespace-pre-wrap break-words" data-testid="lead-message">
                      {lead.message ?? '—'}
                    </TableCell>
                    <TableCell className="text-muted-foreground">{lead.source_path ?? '—'}</TableCell>
                    <TableCell className="whitespace-nowrap text-muted-foreground">
                      {formatDay(lead.created_at, 'en')}
                    </TableCell>
                  </TableRow>
                ))
              )}
            </TableBody>
          </Table>
        </div>
      </QueryState>
    </div>
  )
}

export const component = LeadsPage
