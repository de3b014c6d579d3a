// The browser agent's chat-completions request, made fit for the chat model.
import { isObject, type JsonObject } from "../_shared/http.ts";

function textOfParts(content: unknown): unknown {
  if (!Array.isArray(content)) return content;
  const pieces: string[] = [];
  for (const part of content) {
    if (isObject(part) && part.type === "text" && typeof part.text === "string") pieces.push(part.text);
  }
  return pieces.join("\n\n");
}

// The browser agent's request as the model takes it: every message's list of parts becomes its
// text, the images left out; only "messages" and "tools" go on. None without a list of messages.
export function agentModelRequest(body: unknown): JsonObject | undefined {
  if (!isObject(body) || !Array.isArray(body.messages)) return undefined;
  const messages = body.messages.filter(isObject).map((message) =>
    "content" in message ? { ...message, content: textOfParts(message.content) } : { ...message }
  );
  const request: JsonObject = { messages };
  if (Array.isArray(body.tools) && body.tools.length > 0) request.tools = body.tools;
  return request;
}
