// A page made only of UI kit parts, for the browser checks of the theme.
import { useState } from 'react'
import { createRoot } from 'react-dom/client'
import './kit-page.css'
import { Badge } from '../../../client/ui/badge'
import { Button } from '../../../client/ui/button'
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../../client/ui/card'
import {
  Dialog,
  DialogContent,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  DialogTrigger,
} from '../../../client/ui/dialog'
import { EmptyState } from '../../../client/ui/empty-state'
import { Input } from '../../../client/ui/input'
import { Label } from '../../../client/ui/label'
import { PageHeader } from '../../../client/ui/page-header'
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../../client/ui/select'
import { StepIndicator } from '../../../client/ui/step-indicator'
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from '../../../client/ui/table'

function ClassPicker() {
  const [clicks, setClicks] = useState(0)
  return (
    <div className="flex items-center gap-3">
      <Dialog>
        <DialogTrigger asChild>
          <Button variant="outline">Choose class</Button>
        </DialogTrigger>
        <DialogContent>
          <DialogHeader>
            <DialogTitle>Class</DialogTitle>
          </DialogHeader>
          <Select>
            <SelectTrigger aria-label="Class">
              <SelectValue placeholder="Select a class" />
            </SelectTrigger>
            <SelectContent>
              <SelectItem value="6a">Form 6A</SelectItem>
              <SelectItem value="6b">Form 6B</SelectItem>
            </SelectContent>
          </Select>
          <DialogFooter>
            <Button variant="secondary">Done</Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
      <Button variant="ghost" onClick={() => setClicks(clicks + 1)}>
        Clicked {clicks}
      </Button>
    </div>
  )
}

function KitPage() {
  return (
    <main className="mx-auto max-w-3xl space-y-6 p-8">
      <p className="eyebrow text-muted-foreground">Term 2</p>
      <h2 id="display" className="display-face text-4xl">
        Report card
      </h2>
      <PageHeader
        title="Students"
        description="Everyone enrolled this year"
        action={
          <Button id="primary-button" className="no-print">
            Add student
          </Button>
        }
      />
      <ClassPicker />
      <StepIndicator steps={[{ label: 'Identity' }, { label: 'Contact' }, { label: 'Branding' }]} current={1} />
      <div className="flex gap-2">
        <Badge>Active</Badge>
        <Badge variant="outline">Inactive</Badge>
      </div>
      <div className="space-y-2">
        <Label htmlFor="name">Name</Label>
        <Input id="name" placeholder="Full name" />
      </div>
      <Card id="sheet" className="print-sheet">
        <CardHeader>
          <CardTitle>Marks</CardTitle>
          <CardDescription>Out of 20</CardDescription>
        </CardHeader>
        <CardContent>
          <Table>
            <TableHeader>
              <TableRow>
                <TableHead>Subject</TableHead>
                <TableHead>Mark</TableHead>
              </TableRow>
            </TableHeader>
            <TableBody>
              <TableRow>
                <TableCell id="cell">Mathematics</TableCell>
                <TableCell>15.50</TableCell>
              </TableRow>
            </TableBody>
          </Table>
        </CardContent>
      </Card>
      <p id="screen-only" className="print:hidden">
        Shown on screen only
      </p>
      <div id="ring" className="gradient-border card-soft rounded-xl p-4">
        <EmptyState title="No announcements" hint="Publish one to reach families." />
      </div>
    </main>
  )
}

createRoot(document.getElementById('root')!).render(<KitPage />)
