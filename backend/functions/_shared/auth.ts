// Who is calling, as the engine's auth tells from the bearer; and the database for the tables
// only the server reads and writes.
import { createClient, type SupabaseClient } from "npm:@supabase/supabase-js@2";
import { engineSecret } from "./secrets.ts";

export interface Caller {
  // Lower-case UUID text.
  userId: string;
}

const clientOptions = { auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false } };

function bearerOf(request: Request): string | undefined {
  const header = request.headers.get("Authorization") ?? "";
  const match = /^Bearer\s+(\S+)$/i.exec(header.trim());
  return match ? match[1] : undefined;
}

// The signed-in user the bearer belongs to; none for the project's public key, an expired or
// forged token, or no bearer at all.
export async function signedInCaller(request: Request): Promise<Caller | undefined> {
  const token = bearerOf(request);
  if (!token) return undefined;
  const auth = createClient(engineSecret("SUPABASE_URL"), engineSecret("SUPABASE_ANON_KEY"), clientOptions);
  const { data, error } = await auth.auth.getUser(token);
  if (error || !data.user?.id) return undefined;
  return { userId: data.user.id.toLowerCase() };
}

// The database past its row rules: only for the tables no client may write (they live in the
// private schema the migrations make), always filtered to the verified caller.
export function serviceDatabase(): SupabaseClient {
  return createClient(engineSecret("SUPABASE_URL"), engineSecret("SUPABASE_SERVICE_ROLE_KEY"), {
    ...clientOptions,
    db: { schema: "plumora_private" },
  });
}
