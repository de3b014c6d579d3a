// "memory/store": {"messages": [{"role", "content"}, ...], "eventTimeUtc": ISO time} from a
// signed-in caller; the lines are kept for that caller alone and the answer is 200 {"stored"}.
// A malformed batch is refused whole (400), so none of it is half kept.
import { serviceDatabase, signedInCaller } from "../_shared/auth.ts";
import { failure, isObject, jsonOrNull, jsonReply, notSignedIn, serve } from "../_shared/http.ts";

interface MemoryLine {
  role: string;
  content: string;
}

// An ISO 8601 date and time, with or without seconds, fraction and zone (UTC when it has none).
const isoTime = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}(:\d{2}(\.\d{1,9})?)?(Z|[+-]\d{2}(:?\d{2})?)?$/;

function eventTimeOf(value: unknown, now: Date): Date | undefined {
  if (value === undefined || value === null) return now;
  if (typeof value !== "string" || !isoTime.test(value)) return undefined;
  const zoned = /(Z|[+-]\d{2}(:?\d{2})?)$/.test(value.slice(10)) ? value : `${value}Z`;
  const time = new Date(zoned);
  return Number.isNaN(time.getTime()) ? undefined : time;
}

function batchOf(body: unknown, now: Date): { lines: MemoryLine[]; eventTime: Date } | undefined {
  if (!isObject(body) || !Array.isArray(body.messages) || body.messages.length === 0) return undefined;
  const eventTime = eventTimeOf(body.eventTimeUtc, now);
  if (!eventTime) return undefined;
  const lines: MemoryLine[] = [];
  for (const message of body.messages) {
    if (!isObject(message) || typeof message.role !== "string" || typeof message.content !== "string") return undefined;
    lines.push({ role: message.role, content: message.content });
  }
  return { lines, eventTime };
}

serve("memory", async (request) => {
  // The one route under this function's name.
  if (!new URL(request.url).pathname.replace(/\/+$/, "").endsWith("/memory/store")) {
    return jsonReply({ code: "NOT_FOUND", message: "Requested function was not found" }, 404);
  }
  const caller = await signedInCaller(request);
  if (!caller) return notSignedIn();
  const now = new Date();
  const batch = batchOf(await jsonOrNull(request), now);
  if (!batch) return failure(400, "bad_request", "Send messages, each with a role and content, and eventTimeUtc.");
  // One insert: the whole batch is kept or none of it. The table is the server's alone.
  const stored = await serviceDatabase().from("memory_entries").insert(batch.lines.map((line) => ({
    user_id: caller.userId,
    role: line.role,
    content: line.content,
    event_time: batch.eventTime.toISOString(),
    stored_at: now.toISOString(),
  })));
  if (stored.error) throw new Error(`memory: ${stored.error.message}`);
  return jsonReply({ stored: batch.lines.length });
});
