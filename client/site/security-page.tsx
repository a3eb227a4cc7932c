import { Database, Eye, FileCheck, KeyRound, Lock, ShieldCheck } from 'lucide-react'
import { GridPage } from './layout/page-kinds'

const ICONS = [Lock, ShieldCheck, KeyRound, Eye, Database, FileCheck]

export function SecurityPage() {
  return <GridPage group="security" icons={ICONS} fallback={ShieldCheck} />
}

export const component = SecurityPage
