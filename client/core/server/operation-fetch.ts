import { isDesktop } from '../../data/store/desktop'
import { i18n } from '../../i18n/i18n'

export const FRAMED_PROTOCOL_VERSION = 1

/** What an operation of the web deployment says inside the desktop shell, in the interface language. */
export const needsWebAppMessage = (): string => i18n.t('common.errors.needsWebApp')

function hasEncodedResult(reply: Response): boolean {
  return (
    reply.headers.get('x-tss-raw') !== null ||
    reply.headers.get('x-tss-serialized') !== null ||
    (reply.headers.get('content-type') ?? '').includes('application/json')
  )
}

/**
 * Checks a server-operation reply before the framework decodes it. Inside the desktop
 * shell the page's own origin serves only the embedded files and answers every request,
 * a POST included, with the document; such a reply must fail the call, never pass as a
 * success.
 */
export function checkServerOperationReply(reply: Response, insideDesktopShell: boolean): Response {
  const contentType = reply.headers.get('content-type') ?? ''
  if (reply.headers.get('x-tss-serialized') !== null && contentType.includes('application/x-tss-framed')) {
    const version = /;\s*v=(\d+)/.exec(contentType)?.[1]
    if (version !== undefined && Number(version) !== FRAMED_PROTOCOL_VERSION) {
      throw new Error(
        `Incompatible framed protocol version: server=${version}, client=${FRAMED_PROTOCOL_VERSION}. Please ensure client and server are using compatible versions.`,
      )
    }
  }
  if (insideDesktopShell && !hasEncodedResult(reply)) throw new Error(needsWebAppMessage())
  return reply
}

/** The request function of every server operation (installed through the start instance). */
export const serverOperationFetch = async (url: RequestInfo | URL, init?: RequestInit): Promise<Response> =>
  checkServerOperationReply(await globalThis.fetch(url, init), isDesktop())
