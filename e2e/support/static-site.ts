// Serves a client build on a free loopback port the way the web deployment does: a
// file when one exists, the document for every other path without a file extension.
// `handle` answers requests before the files (stand-in backend endpoints in tests).
import { createReadStream } from 'node:fs'
import { stat } from 'node:fs/promises'
import { createServer, type IncomingMessage, type ServerResponse } from 'node:http'
import type { AddressInfo } from 'node:net'
import { extname, join, normalize, sep } from 'node:path'

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.json': 'application/json',
  '.png': 'image/png',
  '.txt': 'text/plain',
  '.woff2': 'font/woff2',
}

export type Handler = (request: IncomingMessage, response: ServerResponse, body: string) => boolean | Promise<boolean>

export type StaticSite = {
  origin: string
  /** Sets the folder to serve (the build may only exist once the port is known). */
  serve: (root: string) => void
  stop: () => Promise<void>
}

async function isFile(path: string): Promise<boolean> {
  return (await stat(path).catch(() => null))?.isFile() ?? false
}

function readBody(request: IncomingMessage): Promise<string> {
  return new Promise((resolve, reject) => {
    let text = ''
    request.setEncoding('utf8')
    request.on('data', (chunk: string) => (text += chunk))
    request.on('end', () => resolve(text))
    request.on('error', reject)
  })
}

export async function startStaticSite(handle: Handler = () => false): Promise<StaticSite> {
  let root = ''
  // eslint-disable-next-line @typescript-eslint/no-misused-promises -- the handler catches every error itself
  const server = createServer(async (request, response) => {
    try {
      if (await handle(request, response, await readBody(request))) return
      const path = normalize(decodeURIComponent(new URL(request.url ?? '/', 'http://site').pathname))
      let file = join(root, path)
      if (!file.startsWith(root + sep) && file !== root) {
        response.writeHead(404).end()
        return
      }
      if (!(await isFile(file))) {
        if (extname(path) !== '') {
          response.writeHead(404).end()
          return
        }
        file = join(root, 'index.html')
      }
      response.writeHead(200, { 'content-type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream' })
      createReadStream(file).pipe(response)
    } catch (error) {
      response.writeHead(500).end(String(error))
    }
  })
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve))
  return {
    origin: `http://127.0.0.1:${(server.address() as AddressInfo).port}`,
    serve: (folder) => {
      root = folder
    },
    stop: () =>
      new Promise((resolve) => {
        server.closeAllConnections()
        server.close(() => resolve())
      }),
  }
}
