import { cn } from '../ui/cn'
import { useLogoUrl, useSchool } from '../features/setup/school-hooks'

export function SchoolBadge({ name, className }: { name: string; className?: string }) {
  const { data: school } = useSchool()
  const logoPath = typeof school?.logo_url === 'string' ? school.logo_url : null
  const { data: logoUrl } = useLogoUrl(logoPath)
  return (
    <div className={cn('flex min-w-0 items-center gap-2', className)}>
      {logoUrl ? <img src={logoUrl} alt={`${name} logo`} className="size-6 shrink-0 rounded object-contain" /> : null}
      <span className="truncate">{name}</span>
    </div>
  )
}
