import { useEffect } from 'react'
import { useRouter, type ErrorComponentProps } from '@tanstack/react-router'
import { Button } from '../../ui/button'

/** Every failure of a route's step, a page module or a render ends here (fixed English). */
export function RootErrorPage({ error, reset }: ErrorComponentProps) {
  const router = useRouter()

  useEffect(() => {
    console.error(error)
  }, [error])

  const tryAgain = async () => {
    await router.invalidate()
    reset()
  }

  return (
    <main className="flex min-h-screen items-center justify-center bg-background px-4">
      <div className="max-w-md text-center">
        <h1 className="font-display text-3xl font-semibold text-foreground">This page didn't load</h1>
        <p className="mt-3 text-muted-foreground">
          Something went wrong on our end. You can try refreshing or head back home.
        </p>
        <div className="mt-6 flex items-center justify-center gap-3">
          <Button onClick={() => void tryAgain()}>Try again</Button>
          {/* A full load of the document, not a client-side navigation. */}
          <Button variant="outline" asChild>
            <a href="/">Go home</a>
          </Button>
        </div>
      </div>
    </main>
  )
}
