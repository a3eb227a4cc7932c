import { Link } from '@tanstack/react-router'
import { Button } from '../../ui/button'

/** Any location that no route matches (fixed English). */
export function NotFoundPage() {
  return (
    <main className="flex min-h-screen items-center justify-center bg-background px-4">
      <div className="max-w-md text-center">
        <p className="font-display text-7xl font-semibold text-primary">404</p>
        <h1 className="mt-4 text-2xl font-semibold text-foreground">Page not found</h1>
        <p className="mt-3 text-muted-foreground">The page you're looking for doesn't exist or has been moved.</p>
        <Button className="mt-6" asChild>
          <Link to="/">Go home</Link>
        </Button>
      </div>
    </main>
  )
}
