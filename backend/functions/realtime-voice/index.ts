// "realtime-voice": the start of a voice conversation with the vendor's agent. A signed-in
// caller sends {"companion_id", "intent": "start_session", "is_onboarding"} and gets
// {"provider": "elevenlabs", "signed_url"}: the agent's address, signed by the vendor for one
// conversation. Refusals are {"error", "code"}: 401 "unauthorized" without a session, 400
// "bad_request" for another body, 429 "rate_limited" while the vendor limits us, 503
// "provider_unavailable" with no agent set up or a vendor that fails.
import { signedInCaller } from "../_shared/auth.ts";
import { isObject, jsonOrNull, jsonReply, serve } from "../_shared/http.ts";
import { secret } from "../_shared/secrets.ts";
import { voiceVendor } from "../_shared/voiceVendor.ts";

const vendorMilliseconds = 15_000;

function refusal(status: number, code: string, message: string): Response {
  return jsonReply({ error: message, code }, status);
}

function isStartRequest(body: unknown): boolean {
  return isObject(body) && typeof body.companion_id === "string" && body.companion_id.trim() !== "" &&
    body.companion_id.length <= 200 && body.intent === "start_session" && typeof body.is_onboarding === "boolean";
}

const unavailable = () => refusal(503, "provider_unavailable", "Voice conversations are not available right now.");

serve("realtime-voice", async (request) => {
  if (!await signedInCaller(request)) {
    return refusal(401, "unauthorized", "Sign in to start a voice conversation.");
  }
  if (!isStartRequest(await jsonOrNull(request))) {
    return refusal(400, "bad_request", 'Send companion_id, intent "start_session" and is_onboarding.');
  }
  // ELEVENLABS_AGENT_ID names the agent the conversations are held with.
  const vendor = voiceVendor();
  const agentId = secret("ELEVENLABS_AGENT_ID");
  if (!vendor || !agentId) return unavailable();

  const address = new URL(`${vendor.baseUrl}/v1/convai/conversation/get-signed-url`);
  address.searchParams.set("agent_id", agentId);
  const deadline = new AbortController();
  const timer = setTimeout(() => deadline.abort(), vendorMilliseconds);
  let answer: Response;
  try {
    answer = await fetch(address, {
      headers: { "xi-api-key": vendor.apiKey, Accept: "application/json" },
      redirect: "manual",
      signal: deadline.signal,
    });
  } catch (error) {
    console.warn("the voice vendor cannot be reached:", error instanceof Error ? error.message : String(error));
    return unavailable();
  } finally {
    clearTimeout(timer);
  }
  if (answer.status === 429) {
    await answer.body?.cancel();
    return refusal(429, "rate_limited", "Voice is busy right now.");
  }
  let signed: unknown;
  try {
    if (answer.status === 200) signed = await answer.json();
    else await answer.body?.cancel();
  } catch {
    signed = undefined;
  }
  if (!isObject(signed) || typeof signed.signed_url !== "string" || signed.signed_url === "") {
    console.warn(`the voice vendor gave no signed address: status ${answer.status}`);
    return unavailable();
  }
  return jsonReply({ provider: "elevenlabs", signed_url: signed.signed_url });
});
