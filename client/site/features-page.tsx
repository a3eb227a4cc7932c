import {
  Award,
  BookMarked,
  BookOpen,
  CalendarCheck,
  CircleUser,
  GraduationCap,
  Landmark,
  Megaphone,
  Palette,
  School,
  ShieldCheck,
  Users,
} from 'lucide-react'
import { GridPage } from './layout/page-kinds'

const ICONS = [
  Users,
  BookOpen,
  GraduationCap,
  CalendarCheck,
  Award,
  BookMarked,
  Landmark,
  Megaphone,
  CircleUser,
  School,
  Palette,
  ShieldCheck,
]

export function FeaturesPage() {
  return <GridPage group="features" icons={ICONS} fallback={ShieldCheck} />
}

export const component = FeaturesPage
