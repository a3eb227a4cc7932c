import type { SupabaseClient } from "@supabase/supabase-js";

// Placeholder until the core backend client lands: the data layer reaches the backend only here.
let client: SupabaseClient | null = null;

export function setDataBackend(backend: SupabaseClient): void {
  client = backend;
}

export function dataBackend(): SupabaseClient {
  if (!client) throw new Error("The backend client is not configured");
  return client;
}

/** The signed-in user's id from the stored session (no network call unless a refresh is due). */
export async function sessionUserId(): Promise<string | null> {
  const { data } = await dataBackend().auth.getSession();
  return data.session?.user.id ?? null;
}
