// "ai-tts": one line of companion text to speech from a signed-in caller, relayed to the voice
// vendor with the caller's voice options. A timed request ("request_kind": "timed", the
// default) is answered with the vendor's {"audio_base64", "alignment", ...}, an audio request
// with the audio itself. Refusals are {"error": ...}: 400 for a request it cannot speak, 405,
// 401 without a session, 503 with no vendor key set. A vendor that fails or cannot be reached
// is answered in the relay's failure form, but for its rate limit (429), which passes through
// so the program backs off.
import { signedInCaller } from "../_shared/auth.ts";
import { isObject, jsonOrNull, jsonReply, relayFailure, serve } from "../_shared/http.ts";
import { type VoiceVendor, voiceVendor } from "../_shared/voiceVendor.ts";

// Longer texts are refused rather than tie the vendor up for minutes.
const maximumTextLength = 2500;
const defaultModel = "eleven_flash_v2_5";
const defaultOutputFormat = "mp3_44100_128";
// The vendor fails after this long without data, and after the second limit overall.
const idleMilliseconds = 30_000;
const overallMilliseconds = 45_000;

// The voice options the program sends that the vendor takes in its body under the same keys.
const bodyOptionKeys = [
  "language_code",
  "seed",
  "apply_language_text_normalization",
  "previous_text",
  "next_text",
  "previous_request_ids",
  "next_request_ids",
  "use_pvc_as_ivc",
  "pronunciation_dictionary_locators",
  "voice_settings",
];

function refusal(message: string, status: number): Response {
  return jsonReply({ error: message }, status);
}

function textOr(value: unknown, fallback: string): string {
  return typeof value === "string" && value !== "" ? value : fallback;
}

function vendorRequest(vendor: VoiceVendor, body: Record<string, unknown>, timed: boolean): Request {
  // The voice is one path component, whatever it holds.
  const url = new URL(
    `${vendor.baseUrl}/v1/text-to-speech/${encodeURIComponent(body.voice_id as string)}${timed ? "/with-timestamps" : ""}`,
  );
  url.searchParams.set("output_format", textOr(body.output_format, defaultOutputFormat));
  if (typeof body.enable_logging === "boolean") url.searchParams.set("enable_logging", String(body.enable_logging));
  if (Number.isInteger(body.optimize_streaming_latency)) {
    url.searchParams.set("optimize_streaming_latency", String(body.optimize_streaming_latency));
  }
  const payload: Record<string, unknown> = {
    text: body.text,
    model_id: textOr(body.model_id, defaultModel),
    apply_text_normalization: textOr(body.apply_text_normalization, "auto"),
  };
  for (const key of bodyOptionKeys) {
    if (body[key] !== undefined && body[key] !== null) payload[key] = body[key];
  }
  return new Request(url, {
    method: "POST",
    headers: {
      "xi-api-key": vendor.apiKey,
      "Content-Type": "application/json",
      Accept: timed ? "application/json" : "audio/mpeg",
    },
    body: JSON.stringify(payload),
    // The key rides in a header: never follow a redirect with it.
    redirect: "manual",
  });
}

async function relay(vendor: VoiceVendor, body: Record<string, unknown>, timed: boolean): Promise<Response> {
  const expired = new AbortController();
  let timedOut = false;
  const expire = () => {
    timedOut = true;
    expired.abort();
  };
  const overall = setTimeout(expire, overallMilliseconds);
  let idle = setTimeout(expire, idleMilliseconds);
  const keepAlive = () => {
    clearTimeout(idle);
    idle = setTimeout(expire, idleMilliseconds);
  };
  try {
    let answer: Response;
    try {
      answer = await fetch(vendorRequest(vendor, body, timed), { signal: expired.signal });
    } catch {
      return relayFailure(timedOut ? "the voice service did not answer in time" : "the voice service could not be reached");
    }
    keepAlive();
    const pieces: Uint8Array[] = [];
    try {
      const reader = answer.body?.getReader();
      for (;;) {
        const chunk = reader ? await reader.read() : { done: true as const, value: undefined };
        if (chunk.done) break;
        keepAlive();
        pieces.push(chunk.value);
      }
    } catch {
      return relayFailure(timedOut ? "the voice service did not answer in time" : "the voice service's answer broke off");
    }
    const contentType = answer.headers.get("Content-Type") || (timed ? "application/json" : "audio/mpeg");
    const whole = new Blob(pieces);
    if (answer.status === 429) return new Response(whole, { status: 429, headers: { "Content-Type": contentType } });
    if (answer.status < 200 || answer.status > 299) {
      return relayFailure(`the voice service failed with status ${answer.status}`);
    }
    return new Response(whole, { status: 200, headers: { "Content-Type": contentType } });
  } finally {
    clearTimeout(overall);
    clearTimeout(idle);
  }
}

serve("ai-tts", async (request) => {
  if (request.method !== "POST") return refusal("method_not_allowed", 405);
  // The program speaks through this function only with a session on a hosted server.
  if (!await signedInCaller(request)) return refusal("not_signed_in", 401);
  const body = await jsonOrNull(request);
  if (!isObject(body)) return refusal("bad_json", 400);
  const text = typeof body.text === "string" ? body.text : "";
  if (text.trim() === "") return refusal("text is required", 400);
  if (text.length > maximumTextLength) return refusal("text is too long", 400);
  if (typeof body.voice_id !== "string" || body.voice_id.trim() === "") return refusal("voice_id is required", 400);
  const kind = typeof body.request_kind === "string" ? body.request_kind : "timed";
  if (kind !== "timed" && kind !== "audio") return refusal("request_kind must be timed or audio", 400);
  const vendor = voiceVendor();
  if (!vendor) return refusal("speech is not set up on this server", 503);
  return await relay(vendor, body, kind === "timed");
});
