// The functions as the program calls them: who may call, and the shapes of their answers and
// refusals, over a fake of the engine's client and vendors answered by the test.
import assert from "node:assert/strict";
import { test } from "node:test";
import { answerFetch, call, engine, freshServer, jsonOf } from "./support/functions.mjs";

const me = "0b5e8a4e-6a8e-4f0c-9d3a-2c1f0e7d1a01";
const friend = "7c1d2e3f-4a5b-4c6d-8e9f-0a1b2c3d4e5f";
const stranger = "9f8e7d6c-5b4a-4392-8170-6f5e4d3c2b1a";

test("every function refuses a caller who is not signed in, in its own form", async (t) => {
  const signedIn = { error: "not_signed_in", message: "Sign in to use this function." };
  const refusals = {
    "progression-grants": signedIn,
    "progression-wallet": signedIn,
    "memory/store": signedIn,
    "ai-summarize": signedIn,
    "llm-proxy": signedIn,
    "composio": signedIn,
    "ai-chat": { code: "UNAUTHORIZED", message: "Missing user session" },
    "ai-tts": { error: "not_signed_in" },
    "realtime-voice": { error: "Sign in to start a voice conversation.", code: "unauthorized" },
  };
  for (const [path, refusal] of Object.entries(refusals)) {
    for (const [who, token] of [["no bearer", undefined], ["the public key", "anon-key"], ["a made-up token", "forged"]]) {
      await t.test(`${path}, ${who}`, async () => {
        freshServer({ CHAT_MODEL_URL: "https://model.test/v1", CHAT_MODEL: "m", ELEVENLABS_API_KEY: "k" });
        const reply = await call(path, { token, body: {} });
        assert.equal(reply.status, 401);
        assert.deepEqual(await jsonOf(reply), refusal);
      });
    }
  }
});

function grants(...pairs) {
  return { grants: pairs.map(([idempotencyKey, tokenDelta]) => ({ idempotencyKey, tokenDelta })) };
}

function verdicts(body) {
  return body.results.map((result) => `${result.idempotencyKey} ${result.status}${result.reason ? ` ${result.reason}` : ""}`);
}

test("grants go to the bearer's own wallet, once per key, a spend only when covered", async () => {
  freshServer();
  const token = engine.signIn(me);
  const reply = await call("progression-grants", {
    token,
    body: { ...grants(["earned", 30], ["earned", 30], ["too-dear", -50], ["spent", -10]), userId: stranger },
  });
  assert.equal(reply.status, 200);
  const body = await jsonOf(reply);
  assert.deepEqual(verdicts(body), ["earned applied", "earned duplicate", "too-dear rejected insufficient_tokens", "spent applied"]);
  assert.equal(body.balance, 20);
  assert.deepEqual(engine.rows("reward_wallets"), [{ user_id: me, balance: 20 }]);
  assert.ok(engine.keysUsed.every(({ key }) => key === "service-key"));

  assert.deepEqual(await jsonOf(await call("progression-wallet", { token })), { balance: 20 });
  assert.deepEqual(await jsonOf(await call("progression-wallet", { token, body: { userId: me.toUpperCase() } })), { balance: 20 });
  assert.deepEqual(await jsonOf(await call("progression-wallet", { token: engine.signIn(stranger), body: "" })), { balance: 0 });
  const someoneElses = await call("progression-wallet", { token, body: { userId: stranger } });
  assert.equal(someoneElses.status, 403);
  assert.equal((await jsonOf(someoneElses)).error, "forbidden");
  assert.equal((await call("progression-wallet", { token, body: { userId: 7 } })).status, 400);
});

test("a malformed batch changes no wallet", async () => {
  freshServer();
  const token = engine.signIn(me);
  for (const body of [{ grants: [{ idempotencyKey: "a", tokenDelta: 1 }, { idempotencyKey: "b" }] }, "not json", []]) {
    const reply = await call("progression-grants", { token, body });
    assert.equal(reply.status, 400);
    assert.equal((await jsonOf(reply)).error, "bad_request");
  }
  assert.deepEqual(engine.rows("reward_wallets"), []);
});

test("a help grant counts only after a friend accepted the caller's own request", async () => {
  freshServer();
  const token = engine.signIn(me);
  engine.rows("friendships").push({ id: "f1", user_low: me, user_high: friend });
  const say = (sender, body, minute) =>
    engine.rows("friend_messages").push({ id: `m${minute}`, friendship_id: "f1", sender_id: sender, body, created_at: `2027-01-02T08:${minute}:00Z` });
  say(friend, "\u{1F49B} On it \u2014 helping unlock Star Cape", "01");
  const early = await jsonOf(await call("progression-grants", { token, body: grants(["earned", 5], ["friend_help_grant|star_cape", 40], ["spent", -5]) }));
  assert.deepEqual(verdicts(early), ["earned applied", "friend_help_grant|star_cape rejected friend_help_unaccepted", "spent applied"]);
  say(me, "\u{1F9E9} Needs your help to unlock Star Cape", "02");
  say(friend, "\u{1F49B} On it \u2014 helping unlock Star Cape", "03");
  const later = await jsonOf(await call("progression-grants", { token, body: grants(["friend_help_grant|star_cape", 40]) }));
  assert.deepEqual(verdicts(later), ["friend_help_grant|star_cape applied"]);
  assert.equal(later.balance, 40);
});

test("memory lines are kept for the caller, a malformed batch not at all", async () => {
  freshServer();
  const token = engine.signIn(me);
  const batch = { messages: [{ role: "user", content: "hi" }, { role: "assistant", content: "hello" }], eventTimeUtc: "2027-01-02T08:00:00.000Z" };
  const reply = await call("memory/store", { token, body: batch });
  assert.equal(reply.status, 200);
  assert.deepEqual(await jsonOf(reply), { stored: 2 });
  assert.deepEqual(engine.rows("memory_entries").map(({ user_id, role, content, event_time }) => [user_id, role, content, event_time]), [
    [me, "user", "hi", "2027-01-02T08:00:00.000Z"],
    [me, "assistant", "hello", "2027-01-02T08:00:00.000Z"],
  ]);
  for (const bad of [{ ...batch, eventTimeUtc: "yesterday" }, { ...batch, messages: [] }, { messages: [{ role: "user" }] }]) {
    assert.equal((await call("memory/store", { token, body: bad })).status, 400);
  }
  assert.equal(engine.rows("memory_entries").length, 2);
  assert.equal((await call("memory/forget", { token, body: batch })).status, 404);
});

function jsonResponse(body) {
  return new Response(JSON.stringify(body), { headers: { "Content-Type": "application/json" } });
}

// A model server answering chat-completions requests with `reply`, keeping what it was asked.
function modelServer(reply) {
  const asked = [];
  answerFetch(async (request) => {
    asked.push({ url: request.url, authorization: request.headers.get("Authorization"), body: await request.json() });
    return reply();
  });
  return asked;
}

function eventStream(...lines) {
  return new Response(lines.map((line) => `data: ${line}\n\n`).join(""), { headers: { "Content-Type": "text/event-stream" } });
}

const model = { CHAT_MODEL_URL: "https://model.test/v1/", CHAT_MODEL: "companion-7b", CHAT_MODEL_API_KEY: "model-key" };

test("the chat is relayed to the model the secrets name and streamed back in the program's frames", async () => {
  freshServer(model);
  const asked = modelServer(() =>
    eventStream(JSON.stringify({ choices: [{ delta: { content: "Hi" } }] }), JSON.stringify({ choices: [{ delta: { content: "!" } }] }), "[DONE]")
  );
  const reply = await call("ai-chat", { token: engine.signIn(me), body: { system_prompt: "Be kind.", messages: [{ role: "user", content: "hello" }] } });
  assert.equal(reply.status, 200);
  assert.equal(reply.headers.get("Content-Type"), "text/event-stream");
  assert.equal(
    await reply.text(),
    'data: {"object":"chat.completion.chunk","choices":[{"index":0,"delta":{"content":"Hi"}}]}\n\n' +
      'data: {"object":"chat.completion.chunk","choices":[{"index":0,"delta":{"content":"!"}}]}\n\n' +
      "data: [DONE]\n\n",
  );
  assert.deepEqual(asked, [{
    url: "https://model.test/v1/chat/completions",
    authorization: "Bearer model-key",
    body: { model: "companion-7b", messages: [{ role: "system", content: "Be kind." }, { role: "user", content: "hello" }], stream: true },
  }]);
});

test("the chat says so in a frame when there is no model, or the model fails", async (t) => {
  const cases = [
    { name: "no model set up", secrets: {}, answer: () => eventStream("[DONE]"), error: "chat_model_unavailable" },
    { name: "a model that cannot be reached", secrets: model, answer: () => { throw new TypeError("refused"); }, error: "chat_model_unavailable" },
    { name: "a model answering an error", secrets: model, answer: () => new Response("no", { status: 500 }), error: "chat_model_failed" },
    { name: "a reply cut short", secrets: model, answer: () => new Response('data: {"choices":[{"delta":{"content":"Hi"}}]}\n'), error: "chat_model_failed" },
  ];
  for (const { name, secrets, answer, error } of cases) {
    await t.test(name, async () => {
      freshServer(secrets);
      modelServer(answer);
      const reply = await call("ai-chat", { token: engine.signIn(me), body: { messages: [{ role: "user", content: "hello" }] } });
      assert.equal(reply.status, 200);
      const frames = (await reply.text()).split("\n\n").filter((frame) => frame !== "");
      assert.equal(JSON.parse(frames.at(-1).slice("data: ".length)).error, error);
    });
  }
  freshServer(model);
  const bad = await call("ai-chat", { token: engine.signIn(me), body: { prompt: "hello" } });
  assert.equal(bad.status, 400);
  assert.equal((await jsonOf(bad)).code, "BAD_REQUEST");
});

test("a summary comes from the model, or is made without one", async () => {
  freshServer();
  const token = engine.signIn(me);
  const text = { messages_text: "User: I love hiking. It's great\nAssistant: Nice! Where?" };
  assert.deepEqual(await jsonOf(await call("ai-summarize", { token, body: text })), {
    summary: "The user said: I love hiking.\nThe companion last said: Nice!",
  });
  freshServer(model);
  modelServer(() => jsonResponse({ choices: [{ message: { content: " They like hiking. " } }] }));
  assert.deepEqual(await jsonOf(await call("ai-summarize", { token: engine.signIn(me), body: text })), { summary: "They like hiking." });
  for (const body of [{ messages_text: "User:   " }, { messages_text: 3 }]) {
    assert.equal((await call("ai-summarize", { token: engine.signIn(me), body })).status, 400);
  }
});

test("the agent's request is answered whole by the model, or refused without one", async () => {
  freshServer(model);
  const completion = '{"choices":[{"message":{"content":"done"}}]}';
  const asked = modelServer(() => new Response(completion, { headers: { "Content-Type": "application/json" } }));
  const reply = await call("llm-proxy", { token: engine.signIn(me), body: { model: "theirs", messages: [{ role: "user", content: "go" }] } });
  assert.equal(reply.status, 200);
  assert.equal(await reply.text(), completion);
  assert.deepEqual(asked[0].body, { messages: [{ role: "user", content: "go" }], model: "companion-7b", stream: false });
  freshServer({});
  const none = await call("llm-proxy", { token: engine.signIn(me), body: { messages: [] } });
  assert.equal(none.status, 503);
  assert.equal((await jsonOf(none)).error, "unavailable");
});

test("speech is relayed to the voice vendor with its key, and its failures answered as the relay's", async () => {
  freshServer({ ELEVENLABS_API_KEY: "voice-key" });
  const token = engine.signIn(me);
  let asked;
  answerFetch(async (request) => {
    asked = { url: request.url, key: request.headers.get("xi-api-key"), body: await request.json() };
    return jsonResponse({ audio_base64: "AAAA", alignment: {} });
  });
  const line = { text: "Hello there", voice_id: "voice/1", language_code: "en", enable_logging: false };
  const reply = await call("ai-tts", { token, body: line });
  assert.equal(reply.status, 200);
  assert.deepEqual(await jsonOf(reply), { audio_base64: "AAAA", alignment: {} });
  assert.deepEqual(asked, {
    url: "https://api.elevenlabs.io/v1/text-to-speech/voice%2F1/with-timestamps?output_format=mp3_44100_128&enable_logging=false",
    key: "voice-key",
    body: { text: "Hello there", model_id: "eleven_flash_v2_5", apply_text_normalization: "auto", language_code: "en" },
  });

  answerFetch(() => new Response('{"detail":"slow down"}', { status: 429, headers: { "Content-Type": "application/json" } }));
  const limited = await call("ai-tts", { token, body: line });
  assert.equal(limited.status, 429);
  assert.equal(await limited.text(), '{"detail":"slow down"}');
  answerFetch(() => new Response("broken", { status: 500 }));
  const failed = await call("ai-tts", { token, body: line });
  assert.equal(failed.status, 200);
  assert.equal(failed.headers.get("x-relay-error"), "true");

  for (const [body, error] of [[{ voice_id: "v" }, "text is required"], [{ text: "hi" }, "voice_id is required"], [{ ...line, request_kind: "song" }, "request_kind must be timed or audio"]]) {
    assert.deepEqual(await jsonOf(await call("ai-tts", { token, body })), { error });
  }
  freshServer({});
  assert.equal((await call("ai-tts", { token: engine.signIn(me), body: line })).status, 503);
});

test("a voice conversation starts on the vendor's signed address, or is refused in the descriptor's form", async () => {
  const start = { companion_id: "pebble", intent: "start_session", is_onboarding: false };
  freshServer({ ELEVENLABS_API_KEY: "voice-key", ELEVENLABS_AGENT_ID: "agent-1" });
  let asked;
  answerFetch((request) => {
    asked = { url: request.url, key: request.headers.get("xi-api-key") };
    return jsonResponse({ signed_url: "wss://api.elevenlabs.io/v1/convai/conversation?conversation_signature=s" });
  });
  const reply = await call("realtime-voice", { token: engine.signIn(me), body: start });
  assert.equal(reply.status, 200);
  assert.deepEqual(await jsonOf(reply), {
    provider: "elevenlabs",
    signed_url: "wss://api.elevenlabs.io/v1/convai/conversation?conversation_signature=s",
  });
  assert.deepEqual(asked, { url: "https://api.elevenlabs.io/v1/convai/conversation/get-signed-url?agent_id=agent-1", key: "voice-key" });

  const refusals = [
    { name: "another body", secrets: { ELEVENLABS_API_KEY: "k", ELEVENLABS_AGENT_ID: "a" }, body: { ...start, intent: "chat" }, status: 400, code: "bad_request" },
    { name: "no agent set up", secrets: { ELEVENLABS_API_KEY: "k" }, body: start, status: 503, code: "provider_unavailable" },
    { name: "the vendor limiting", secrets: { ELEVENLABS_API_KEY: "k", ELEVENLABS_AGENT_ID: "a" }, answer: () => new Response("", { status: 429 }), body: start, status: 429, code: "rate_limited" },
    { name: "the vendor failing", secrets: { ELEVENLABS_API_KEY: "k", ELEVENLABS_AGENT_ID: "a" }, answer: () => new Response("", { status: 500 }), body: start, status: 503, code: "provider_unavailable" },
  ];
  for (const { secrets, answer, body, status, code } of refusals) {
    freshServer(secrets);
    if (answer) answerFetch(answer);
    const refused = await call("realtime-voice", { token: engine.signIn(me), body });
    assert.equal(refused.status, status);
    assert.equal((await jsonOf(refused)).code, code);
  }
});

test("the integrations are refused as unavailable, an unknown action as a bad request", async () => {
  freshServer();
  const token = engine.signIn(me);
  const refused = await call("composio", { token, body: { action: "list" } });
  assert.equal(refused.status, 503);
  assert.equal((await jsonOf(refused)).error, "unavailable");
  assert.equal((await call("composio", { token, body: { action: "dance" } })).status, 400);
});
