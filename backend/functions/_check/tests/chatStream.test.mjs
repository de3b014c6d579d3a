import assert from "node:assert/strict";
import { test } from "node:test";
import { chatFrames, CompletionStreamReader } from "../functions/ai-chat/chatStream.js";

function chunk(delta, finishReason = null) {
  return `data: ${JSON.stringify({ choices: [{ index: 0, delta, finish_reason: finishReason }] })}\n\n`;
}

// Feeds `body` in pieces of `size` characters; the texts handed on and how the reply ended.
function read(body, size) {
  const reader = new CompletionStreamReader();
  const texts = [];
  let outcome;
  for (let at = 0; at < body.length && !outcome; at += size) {
    outcome = reader.feed(body.slice(at, at + size), (piece) => texts.push(piece));
  }
  return { texts, outcome: outcome ?? reader.endOfBody() };
}

test("text comes in order whatever the chunking, and the end marker finishes the reply", () => {
  const body = `: keep-alive\n${chunk({ content: "Hel" })}${chunk({ content: "lo" })}data: [DONE]\n\n`;
  for (const size of [1, 7, body.length]) {
    assert.deepEqual(read(body, size), { texts: ["Hel", "lo"], outcome: { kind: "finished" } });
  }
});

test("a tool call's pieces are joined, its id and name taken once", () => {
  const body = chunk({ tool_calls: [{ index: 0, id: "call_1", function: { name: "open", arguments: '{"a"' } }] }) +
    chunk({ tool_calls: [{ index: 0, id: "call_1", function: { name: "open", arguments: ":1}" } }] }) +
    chunk({}, "tool_calls");
  assert.deepEqual(read(body, 5).outcome, { kind: "toolCall", call: { id: "call_1", name: "open", arguments: '{"a":1}' } });
  assert.equal(
    chatFrames.toolCall({ id: "c", name: "n", arguments: "" }),
    'data: {"type":"client_tool_call","tool_call_id":"c","name":"n","arguments":"{}"}\n\n',
  );
});

test("a reply fails on an unreadable line, an error object, or a body cut before its end", async (t) => {
  const cases = [
    { name: "no JSON", body: "data: {oops\n", failure: "The chat model sent a line that could not be read." },
    { name: "an error", body: 'data: {"error": {"message": "x"}}\n', failure: "The chat model reported an error while answering." },
    { name: "cut", body: chunk({ content: "Hi" }), failure: "The chat model's reply broke off." },
  ];
  for (const { name, body, failure } of cases) {
    await t.test(name, () => assert.deepEqual(read(body, 3).outcome, { kind: "failed", failure }));
  }
});

test("a last line without its line feed is still read", () => {
  assert.deepEqual(read(`${chunk({ content: "x" })}data: [DONE]`, 4), { texts: ["x"], outcome: { kind: "finished" } });
});
