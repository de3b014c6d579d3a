// "llm-proxy": the browser agent's chat-completions request from a signed-in caller, answered
// by the chat model the chat function uses: the request goes on with that model and not
// streamed, images left out as the chat leaves them out, and the model's completion comes back
// unchanged. No model set up: 503 {"error": "unavailable"}; a model that fails: 502.
import { signedInCaller } from "../_shared/auth.ts";
import { chatEndpoint, noModelSentence, wholeCompletion } from "../_shared/chatModel.ts";
import { failure, jsonOrNull, notSignedIn, serve } from "../_shared/http.ts";
import { agentModelRequest } from "./agentRequest.ts";

// A browser run's page texts make long requests.
const bounds = { maximumMilliseconds: 110_000, maximumBytes: 4 * 1024 * 1024 };

serve("llm-proxy", async (request) => {
  const caller = await signedInCaller(request);
  if (!caller) return notSignedIn();
  const completionRequest = agentModelRequest(await jsonOrNull(request));
  if (!completionRequest) return failure(400, "bad_request", "The request needs a JSON object with a list of messages.");
  const endpoint = chatEndpoint();
  if (!endpoint) return failure(503, "unavailable", noModelSentence);
  const completion = await wholeCompletion(endpoint, completionRequest, bounds);
  if (!completion) return failure(502, "model_failed", "The chat model did not answer.");
  return new Response(completion, { status: 200, headers: { "Content-Type": "application/json" } });
});
