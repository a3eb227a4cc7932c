import { errorText } from '../../core/error-text'
import { useState } from 'react'
import { useTranslation } from 'react-i18next'
import { useQueryClient } from '@tanstack/react-query'
import { Plus } from 'lucide-react'
import { redeemParentInvite } from '../../core/server/operations'
import { Button } from '../../ui/button'
import { Input } from '../../ui/input'
import { Label } from '../../ui/label'
import { toast } from '../../ui/toaster'
import { normaliseInviteCode, submittableCode } from './home-figures'

/** Links a further child to the signed-in parent with the invite code the school gave. */
export function LinkChildForm() {
  const { t } = useTranslation()
  const queryClient = useQueryClient()
  const [typed, setTyped] = useState('')
  const [busy, setBusy] = useState(false)
  const code = submittableCode(typed)

  const submit = async (event: React.FormEvent) => {
    event.preventDefault()
    if (!code || busy) return
    setBusy(true)
    try {
      await redeemParentInvite({ data: { code } })
      setTyped('')
      await queryClient.invalidateQueries({ queryKey: ['my-children'] })
      toast.success('Child linked to your account')
    } catch (error) {
      toast.error(errorText(error, t('dashboard.linkChildError')))
    } finally {
      setBusy(false)
    }
  }

  return (
    <form onSubmit={submit} className="flex flex-wrap items-end gap-3">
      <div className="space-y-1.5">
        <Label htmlFor="invite-code">Invite code</Label>
        <Input
          id="invite-code"
          value={typed}
          onChange={(event) => setTyped(normaliseInviteCode(event.target.value))}
          placeholder="ABCD1234"
          className="w-56 font-mono tracking-widest"
          autoComplete="off"
        />
      </div>
      <Button type="submit" disabled={busy || !code}>
        <Plus className="size-4" /> {busy ? 'Linking…' : 'Link child'}
      </Button>
    </form>
  )
}
