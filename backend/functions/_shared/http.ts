// Replies in the forms the program reads, and the request-body reading every function shares.

export type JsonObject = Record<string, unknown>;

export function isObject(value: unknown): value is JsonObject {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

export function jsonReply(body: unknown, status = 200, headers: Record<string, string> = {}): Response {
  return new Response(JSON.stringify(body), {
    status,
    headers: { "Content-Type": "application/json", ...headers },
  });
}

// A function's own refusal: {"error": code, "message": message}, where the program reads a
// function's reason.
export function failure(status: number, code: string, message: string): Response {
  return jsonReply({ error: code, message }, status);
}

export function notSignedIn(): Response {
  return failure(401, "not_signed_in", "Sign in to use this function.");
}

// A vendor behind a relay failed or could not be reached: 200 marked "x-relay-error", which the
// program reads as the relay's failure rather than as the vendor's answer.
export function relayFailure(message: string): Response {
  return jsonReply({ message }, 200, { "x-relay-error": "true" });
}

// The body as JSON; null when it is empty or no JSON.
export async function jsonOrNull(request: Request): Promise<unknown> {
  try {
    const text = await request.text();
    return text.trim() === "" ? null : JSON.parse(text);
  } catch {
    return null;
  }
}

// Serves `handler`; a failure inside it is logged and answered in the functions service's own
// form, with nothing of its inside.
export function serve(name: string, handler: (request: Request) => Promise<Response>): void {
  Deno.serve(async (request: Request) => {
    try {
      return await handler(request);
    } catch (error) {
      console.error(`the function ${name} failed:`, error instanceof Error ? error.message : String(error));
      return jsonReply(
        { code: "WORKER_ERROR", message: "Function exited due to an error (please check logs)" },
        500,
      );
    }
  });
}
