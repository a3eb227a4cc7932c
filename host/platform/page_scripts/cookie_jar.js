// Gives the pages of the private origin a working document.cookie: the web view
// keeps no cookies for the shell's own scheme. The shell seeds the jar at every
// page start and keeps each change (see the relay script).
(() => {
  let jar = __TALVO_COOKIE_JAR__;
  const latestDate = 8.64e15;

  const live = () => {
    const now = Date.now();
    jar = jar.filter((c) => c.expires === null || c.expires > now);
    return jar;
  };

  // RFC 6265 default-path and path-match.
  const defaultPath = () => {
    const path = location.pathname;
    const slash = path.lastIndexOf("/");
    return slash <= 0 ? "/" : path.slice(0, slash);
  };
  const pathMatches = (cookiePath, requestPath) =>
    requestPath === cookiePath ||
    (requestPath.startsWith(cookiePath) &&
      (cookiePath.endsWith("/") || requestPath[cookiePath.length] === "/"));

  const parse = (text) => {
    const [pair, ...attributes] = String(text).split(";");
    const eq = pair.indexOf("=");
    const cookie = {
      name: eq < 0 ? "" : pair.slice(0, eq).trim(),
      value: (eq < 0 ? pair : pair.slice(eq + 1)).trim(),
      path: defaultPath(),
      expires: null,
    };
    let maxAge = null;
    let httpOnly = false;
    for (const attribute of attributes) {
      const at = attribute.indexOf("=");
      const key = (at < 0 ? attribute : attribute.slice(0, at)).trim().toLowerCase();
      const value = at < 0 ? "" : attribute.slice(at + 1).trim();
      if (key === "expires") {
        const time = Date.parse(value);
        if (!Number.isNaN(time)) cookie.expires = Math.min(time, latestDate);
      } else if (key === "max-age" && /^-?\d+$/.test(value)) {
        maxAge = Number(value);
      } else if (key === "path" && value.startsWith("/")) {
        cookie.path = value;
      } else if (key === "httponly") {
        httpOnly = true;
      }
    }
    if (maxAge !== null) cookie.expires = maxAge <= 0 ? 0 : Math.min(Date.now() + maxAge * 1000, latestDate);
    return httpOnly || (cookie.name === "" && cookie.value === "") ? null : cookie;
  };

  Object.defineProperty(document, "cookie", {
    configurable: true,
    enumerable: true,
    get() {
      const path = location.pathname;
      return live()
        .filter((c) => pathMatches(c.path, path))
        .sort((a, b) => b.path.length - a.path.length)
        .map((c) => (c.name === "" ? c.value : `${c.name}=${c.value}`))
        .join("; ");
    },
    set(text) {
      const cookie = parse(text);
      if (cookie === null) return;
      jar = jar.filter((c) => !(c.name === cookie.name && c.path === cookie.path));
      jar.push(cookie);
      document.dispatchEvent(new CustomEvent("talvo-cookie-jar", { detail: JSON.stringify(live()) }));
    },
  });
})();
