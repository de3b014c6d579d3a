// The function's secrets (set with the engine's command-line tool, never sent by the client).

// The secret's value, trimmed; none when it is unset or blank.
export function secret(name: string): string | undefined {
  const value = Deno.env.get(name)?.trim();
  return value ? value : undefined;
}

// A secret the engine itself provides to every function; its absence is a broken deployment.
export function engineSecret(name: string): string {
  const value = secret(name);
  if (!value) throw new Error(`the engine's ${name} is not set`);
  return value;
}
