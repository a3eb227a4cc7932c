import { Download, Globe, Monitor, RefreshCw, Smartphone, Wifi } from 'lucide-react'
import { GridPage } from './layout/page-kinds'

const ICONS = [Smartphone, Monitor, Globe, Wifi, RefreshCw, Download]

export function PlatformsPage() {
  return <GridPage group="platforms" icons={ICONS} fallback={Globe} />
}

export const component = PlatformsPage
