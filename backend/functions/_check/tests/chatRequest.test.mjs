import assert from "node:assert/strict";
import { test } from "node:test";
import { BadChatBody, chatCompletionRequest } from "../functions/ai-chat/chatRequest.js";
import { agentModelRequest } from "../functions/llm-proxy/agentRequest.js";

const toolCall = { id: "c1", type: "function", function: { name: "open", arguments: "{}" } };

test("the program's chat body becomes a streamed chat-completions request", () => {
  const body = {
    companion_id: "pebble",
    system_prompt: "Be kind.",
    messages: [
      { role: "user", content: "hi" },
      { role: "assistant", content: "Hello." },
      { role: "assistant", content: "How are you?" },
      { role: "assistant", content: null, tool_calls: [toolCall] },
      { role: "tool", content: "done", tool_call_id: "c1", extra: 1 },
      { role: "narrator", content: "dropped" },
      { role: "user" },
    ],
    attachments: [
      { media_type: "text/plain", image_base64: Buffer.from("notes ✓").toString("base64") },
      { media_type: "image/png", image_base64: "AAAA" },
    ],
    screen_context: { image_base64: "AAAA", media_type: "image/png", width_px: 1, height_px: 1 },
    client_tools: [],
  };
  assert.deepEqual(chatCompletionRequest(body, "m"), {
    model: "m",
    stream: true,
    messages: [
      { role: "system", content: "Be kind." },
      { role: "user", content: "hi" },
      { role: "assistant", content: "Hello.\n\nHow are you?" },
      { role: "assistant", content: null, tool_calls: [toolCall] },
      { role: "tool", content: "done", tool_call_id: "c1" },
      { role: "user", content: "\n\nnotes ✓" },
    ],
  });
  const tools = [{ type: "function", function: { name: "b" } }, { type: "function", function: { name: "a" } }];
  assert.deepEqual(chatCompletionRequest({ messages: [], client_tools: tools }, "m").tools, tools);
  for (const bad of [null, [], {}, { messages: "hi" }]) assert.throws(() => chatCompletionRequest(bad, "m"), BadChatBody);
});

test("the agent's request keeps its messages' text and its tools only", () => {
  const request = agentModelRequest({
    model: "theirs",
    temperature: 2,
    messages: [
      { role: "user", content: [{ type: "text", text: "page" }, { type: "image_url", image_url: {} }, { type: "text", text: "ask" }] },
      { role: "assistant", content: "ok" },
      "stray",
    ],
    tools: [{ type: "function" }],
  });
  assert.deepEqual(request, {
    messages: [{ role: "user", content: "page\n\nask" }, { role: "assistant", content: "ok" }],
    tools: [{ type: "function" }],
  });
  assert.equal(agentModelRequest({ prompt: "x" }), undefined);
});
