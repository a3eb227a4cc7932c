/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_SUPABASE_URL?: string
  readonly VITE_SUPABASE_PUBLISHABLE_KEY?: string
  /** Fallbacks compiled in from the build environment (see vite.config.ts). */
  readonly SUPABASE_URL?: string
  readonly SUPABASE_PUBLISHABLE_KEY?: string
}

interface ImportMeta {
  readonly env: ImportMetaEnv
}

interface ImportMetaEnv {
  /** The web deployment's origin, used for links made inside the desktop shell. */
  readonly VITE_PUBLIC_WEB_ORIGIN?: string
}

interface ImportMetaEnv {
  /** Where the download page's Windows installer lives (its path ends in "/Talvo-Lumenfold-Setup.exe"). */
  readonly VITE_INSTALLER_URL?: string
}
