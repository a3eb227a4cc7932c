import { GuardianLinksCard } from './guardian-links-card'
import { GuardiansCard } from './guardians-card'
import { useGuardianDirectory } from './use-guardian-directory'

export function GuardianDirectory({ schoolId }: { schoolId: string | null | undefined }) {
  const directory = useGuardianDirectory(schoolId)
  return (
    <div className="grid gap-6 lg:grid-cols-2">
      {directory.confirmDialog}
      <GuardiansCard
        guardians={directory.guardians}
        form={directory.guardianForm}
        onDelete={directory.askDeleteGuardian}
      />
      <GuardianLinksCard
        links={directory.links}
        students={directory.students}
        guardians={directory.guardians}
        form={directory.linkForm}
        onDelete={directory.askDeleteLink}
      />
    </div>
  )
}
