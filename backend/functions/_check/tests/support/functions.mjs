// Runs the compiled functions under node as the edge runtime would: a `Deno` with `serve` and
// the function's secrets, the engine's client replaced by fakeEngine.mjs (run.sh points the
// functions' import at it), and `fetch` answered by the test for the vendors and the model.
import { engine } from "./fakeEngine.mjs";

export { engine };

const handlers = new Map();
let loading = "";
const engineSecrets = {
  SUPABASE_URL: "https://project.test",
  SUPABASE_ANON_KEY: "anon-key",
  SUPABASE_SERVICE_ROLE_KEY: "service-key",
};
let secrets = { ...engineSecrets };

globalThis.Deno = {
  serve(handler) {
    handlers.set(loading, handler);
  },
  env: { get: (name) => secrets[name] },
};

// The function's secrets besides the engine's own; the database emptied and `fetch` refused.
export function freshServer(functionSecrets = {}) {
  secrets = { ...engineSecrets, ...functionSecrets };
  engine.reset();
  answerFetch(() => {
    throw new TypeError("no network in this test");
  });
}

// `answer` gets each outgoing request and gives the Response.
export function answerFetch(answer) {
  globalThis.fetch = async (input, init) => answer(new Request(input, init));
}

async function handlerOf(name) {
  if (!handlers.has(name)) {
    loading = name;
    await import(`../../functions/${name}/index.js`);
  }
  return handlers.get(name);
}

// POSTs `body` (JSON, or text as it is) to "/functions/v1/<path>" with `token` as the bearer.
export async function call(path, { token, body, method = "POST" } = {}) {
  const headers = { "Content-Type": "application/json" };
  if (token) headers.Authorization = `Bearer ${token}`;
  const request = new Request(`https://project.test/functions/v1/${path}`, {
    method,
    headers,
    body: method === "GET" ? undefined : typeof body === "string" ? body : JSON.stringify(body ?? {}),
  });
  return (await handlerOf(path.split("/")[0]))(request);
}

export async function jsonOf(reply) {
  return JSON.parse(await reply.text());
}
