// The chat function's body as the program sends it, turned into a chat-completions request.
import { isObject, type JsonObject } from "../_shared/http.ts";

const rolesPassedOn = new Set(["user", "assistant", "tool", "system"]);

export class BadChatBody extends Error {}

function textOr(value: unknown, fallback: string): string {
  return typeof value === "string" ? value : fallback;
}

// Only the members the chat-completions form knows are kept.
function messageFromClient(message: unknown): JsonObject | undefined {
  if (!isObject(message) || typeof message.role !== "string" || !rolesPassedOn.has(message.role)) return undefined;
  const out: JsonObject = { role: message.role, content: typeof message.content === "string" ? message.content : null };
  if (Array.isArray(message.tool_calls)) out.tool_calls = message.tool_calls;
  if (typeof message.tool_call_id === "string") out.tool_call_id = message.tool_call_id;
  if (message.role === "user" && out.content === null) out.content = "";
  return out;
}

function isAssistantText(message: JsonObject): boolean {
  return message.role === "assistant" && !("tool_calls" in message) && typeof message.content === "string";
}

// The program keeps a reply as one assistant message per paragraph, so the history can hold
// several in a row; templates that need alternating roles refuse that. Neighbouring text-only
// ones become one again.
function appendMergingAssistantText(messages: JsonObject[], message: JsonObject): void {
  const previous = messages[messages.length - 1];
  if (previous && isAssistantText(previous) && isAssistantText(message)) {
    previous.content = `${previous.content as string}\n\n${message.content as string}`;
    return;
  }
  messages.push(message);
}

function decodeBase64Text(base64: string): string {
  try {
    const bytes = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
    return new TextDecoder().decode(bytes);
  } catch {
    return "";
  }
}

// The attachments that are text ("text/plain", "text/markdown", ...), each a paragraph.
function attachedText(body: JsonObject): string {
  if (!Array.isArray(body.attachments)) return "";
  let text = "";
  for (const attachment of body.attachments) {
    if (!isObject(attachment) || !textOr(attachment.media_type, "").startsWith("text/")) continue;
    text += `\n\n${decodeBase64Text(textOr(attachment.image_base64, ""))}`;
  }
  return text;
}

function appendToLastUserMessage(messages: JsonObject[], text: string): void {
  for (let index = messages.length - 1; index >= 0; --index) {
    if (messages[index].role === "user") {
      messages[index].content = `${messages[index].content as string}${text}`;
      return;
    }
  }
}

// The system prompt first, then the conversation as sent (tool calls and results included),
// text attachments added to the last user message, and the declared tools in the client's
// order; the request streams. Images (attachments, the screen picture) are left out, so a text
// model can take it. Throws BadChatBody when the body has no list of messages.
export function chatCompletionRequest(body: unknown, model: string): JsonObject {
  if (!isObject(body) || !Array.isArray(body.messages)) throw new BadChatBody("a list of messages is required");
  const messages: JsonObject[] = [];
  const prompt = textOr(body.system_prompt, "");
  if (prompt !== "") messages.push({ role: "system", content: prompt });
  for (const message of body.messages) {
    const translated = messageFromClient(message);
    if (translated) appendMergingAssistantText(messages, translated);
  }
  const attached = attachedText(body);
  if (attached !== "") appendToLastUserMessage(messages, attached);
  const request: JsonObject = { model, messages, stream: true };
  // An empty list is left out: some servers refuse one.
  if (Array.isArray(body.client_tools) && body.client_tools.length > 0) request.tools = body.client_tools;
  return request;
}
