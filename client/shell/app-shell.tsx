import { Outlet } from '@tanstack/react-router'

/** The signed-in layout; its navigation and role rules come with the signed-in shell. */
export function AppShell() {
  return <Outlet />
}

export const component = AppShell
