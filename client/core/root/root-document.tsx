import type { ReactNode } from 'react'
import { HeadContent, Scripts } from '@tanstack/react-router'

/** The one HTML document of the client; pages render into its body after hydration. */
export function RootDocument({ children }: { children: ReactNode }) {
  return (
    <html lang="en">
      <head>
        <HeadContent />
      </head>
      <body>
        {children}
        <Scripts />
      </body>
    </html>
  )
}
