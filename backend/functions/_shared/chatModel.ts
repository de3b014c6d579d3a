// The chat model the chat, summary and agent functions ask: an OpenAI-compatible
// chat-completions server named by the function's secrets.
import { secret } from "./secrets.ts";
import { isObject, type JsonObject } from "./http.ts";

export interface ChatEndpoint {
  completionsUrl: string;
  model: string;
  apiKey?: string;
}

// What the person is told while no chat model is set up or reachable.
export const noModelSentence = "This server has no chat model set up yet, so I can't answer right now.";

// CHAT_MODEL_URL (the server's ".../v1" base) and CHAT_MODEL; CHAT_MODEL_API_KEY when the
// server wants one. None while either of the first two is unset.
export function chatEndpoint(): ChatEndpoint | undefined {
  const base = secret("CHAT_MODEL_URL");
  const model = secret("CHAT_MODEL");
  if (!base || !model) return undefined;
  return { completionsUrl: `${base.replace(/\/+$/, "")}/chat/completions`, model, apiKey: secret("CHAT_MODEL_API_KEY") };
}

export function chatHeaders(endpoint: ChatEndpoint, accept: string): Record<string, string> {
  const headers: Record<string, string> = { "Content-Type": "application/json", Accept: accept };
  if (endpoint.apiKey) headers.Authorization = `Bearer ${endpoint.apiKey}`;
  return headers;
}

// How long the model may take over one answer given whole, and how much it may answer.
export interface CompletionBounds {
  maximumMilliseconds: number;
  maximumBytes: number;
}

// The server's body for `request` (its model and "stream": false set here), or none when the
// server fails, cannot be reached, runs past the bounds or answers with an error status.
export async function wholeCompletion(
  endpoint: ChatEndpoint,
  request: JsonObject,
  bounds: CompletionBounds,
): Promise<Uint8Array | undefined> {
  const deadline = new AbortController();
  const timer = setTimeout(() => deadline.abort(), bounds.maximumMilliseconds);
  try {
    const reply = await fetch(endpoint.completionsUrl, {
      method: "POST",
      headers: chatHeaders(endpoint, "application/json"),
      body: JSON.stringify({ ...request, model: endpoint.model, stream: false }),
      redirect: "manual",
      signal: deadline.signal,
    });
    if (reply.status < 200 || reply.status >= 300) {
      console.info(`the chat model did not answer: status ${reply.status}`);
      await reply.body?.cancel();
      return undefined;
    }
    return await readBounded(reply, bounds.maximumBytes);
  } catch (error) {
    console.info("the chat model did not answer:", error instanceof Error ? error.message : String(error));
    return undefined;
  } finally {
    clearTimeout(timer);
  }
}

// The reply's body, or none past `maximumBytes`.
async function readBounded(reply: Response, maximumBytes: number): Promise<Uint8Array | undefined> {
  if (!reply.body) return new Uint8Array();
  const reader = reply.body.getReader();
  const pieces: Uint8Array[] = [];
  let length = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    length += value.byteLength;
    if (length > maximumBytes) {
      await reader.cancel();
      console.info("the chat model's answer was too long");
      return undefined;
    }
    pieces.push(value);
  }
  const whole = new Uint8Array(length);
  let offset = 0;
  for (const piece of pieces) {
    whole.set(piece, offset);
    offset += piece.byteLength;
  }
  return whole;
}

// The text of a completion's first choice, trimmed; none when the body holds no text.
export function answerText(body: Uint8Array): string | undefined {
  let completion: unknown;
  try {
    completion = JSON.parse(new TextDecoder().decode(body));
  } catch {
    return undefined;
  }
  if (!isObject(completion) || !Array.isArray(completion.choices) || completion.choices.length === 0) return undefined;
  const choice: unknown = completion.choices[0];
  if (!isObject(choice) || !isObject(choice.message) || typeof choice.message.content !== "string") return undefined;
  const text = choice.message.content.trim();
  return text === "" ? undefined : text;
}
