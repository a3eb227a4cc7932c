// Keys of the backend's newer format are not tokens, so they must never travel as a
// bearer credential; the older token-form key may.
const NEW_FORMAT_KEY_PREFIXES = ['sb_publishable_', 'sb_secret_']

function isNewFormatKey(key: string): boolean {
  return NEW_FORMAT_KEY_PREFIXES.some((prefix) => key.startsWith(prefix))
}

/** The request function of the backend client: every request carries the key as `apikey`. */
export function apiKeyFetch(key: string): typeof fetch {
  return (input, init) => {
    const headers = new Headers(input instanceof Request ? input.headers : undefined)
    new Headers(init?.headers).forEach((value, name) => headers.set(name, value))
    if (isNewFormatKey(key) && headers.get('Authorization') === `Bearer ${key}`) {
      headers.delete('Authorization')
    }
    headers.set('apikey', key)
    return globalThis.fetch(input, { ...init, headers })
  }
}
