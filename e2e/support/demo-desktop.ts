// What most desktop suites run against: the backend's web deployment with the demonstration
// school, a host built to embed that deployment's client, and the X display, per-user folders and
// WebKitWebDriver the host runs under.
import { after, before } from 'node:test'
import { buildDesktopHost, type HostBuild, type HostSettings } from './builds.ts'
import { startDesktopRig, stopDesktopRig, type DesktopRig } from './desktop-app.ts'
import { startWebDeployment, type DeploymentOptions, type WebDeployment } from './web-deployment.ts'

export type DemoDesktop = DesktopRig & { web: WebDeployment; host: HostBuild }

export type DemoDesktopOptions = {
  host?: Omit<HostSettings, 'clientDir'>
  deployment?: DeploymentOptions
  /** Runs once everything has started, before the first test (a suite's own set-up). */
  prepare?: (app: DemoDesktop) => Promise<void>
  /** Runs after the last test, before anything stops (a session the suite left open). */
  cleanUp?: () => Promise<void>
}

/**
 * Registers the suite's hooks that start all of it before the first test and stop it after the
 * last; the returned object is filled in by then. Every account of the school gets `demoPassword`.
 * A suite's own set-up and clean-up go through `options`: top-level hooks of one file may run side
 * by side, so a second `before` could not count on this one having finished.
 */
export function demoSchoolDesktop(demoPassword: string, options: DemoDesktopOptions = {}): DemoDesktop {
  const app = {} as Partial<DemoDesktop>
  before(async () => {
    app.web = await startWebDeployment({
      ...options.deployment,
      demoPassword,
      clientOrigins: ['talvo://localhost'],
    })
    app.host = await buildDesktopHost({ ...options.host, clientDir: app.web.webRoot })
    Object.assign(app, await startDesktopRig(app.host.binary))
    await options.prepare?.(app as DemoDesktop)
  })
  after(async () => {
    await options.cleanUp?.()
    await stopDesktopRig(app)
    await app.web?.stop()
    await app.host?.remove()
  })
  return app as DemoDesktop
}
