// The part of the engine's client the functions use, for the offline type check: a query is
// built by chaining and awaited for {data, error}.
declare module "npm:@supabase/supabase-js@2" {
  export interface PostgrestError {
    message: string;
    code: string;
    details: string;
    hint: string;
  }

  export interface PostgrestResponse<Row> {
    data: Row | null;
    error: PostgrestError | null;
  }

  // deno-lint-ignore no-explicit-any
  type Row = Record<string, any>;

  export interface PostgrestQuery<Result> extends PromiseLike<PostgrestResponse<Result>> {
    select(columns?: string): PostgrestQuery<Row[]>;
    eq(column: string, value: unknown): PostgrestQuery<Result>;
    or(filters: string): PostgrestQuery<Result>;
    order(column: string, options?: { ascending?: boolean }): PostgrestQuery<Result>;
    maybeSingle(): PostgrestQuery<Row | null>;
  }

  export interface PostgrestTable {
    select(columns?: string): PostgrestQuery<Row[]>;
    insert(values: Row | Row[]): PostgrestQuery<null>;
    update(values: Row): PostgrestQuery<null>;
    delete(): PostgrestQuery<null>;
  }

  export interface User {
    id: string;
  }

  export interface SupabaseClient {
    from(table: string): PostgrestTable;
    auth: {
      getUser(jwt?: string): Promise<{ data: { user: User | null }; error: { message: string } | null }>;
    };
  }

  export interface ClientOptions {
    auth?: { persistSession?: boolean; autoRefreshToken?: boolean; detectSessionInUrl?: boolean };
    global?: { headers?: Record<string, string> };
    db?: { schema?: string };
  }

  export function createClient(url: string, key: string, options?: ClientOptions): SupabaseClient;
}
