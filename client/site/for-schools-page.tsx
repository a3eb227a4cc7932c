import { Building2, Clock, Landmark, School, ShieldCheck, Users } from 'lucide-react'
import { GridPage } from './layout/page-kinds'

const ICONS = [School, Building2, Users, Clock, Landmark, ShieldCheck]

export function ForSchoolsPage() {
  return <GridPage group="forSchools" icons={ICONS} fallback={School} />
}

export const component = ForSchoolsPage
