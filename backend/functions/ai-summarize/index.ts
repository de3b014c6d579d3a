// "ai-summarize": {"messages_text": "User: ...\nAssistant: ..."} from a signed-in caller,
// answered {"summary"}: the chat model's summary when it gives one, else one made here without
// a model, so the short-term memory works either way.
import { signedInCaller } from "../_shared/auth.ts";
import { answerText, chatEndpoint, wholeCompletion } from "../_shared/chatModel.ts";
import { failure, isObject, jsonOrNull, jsonReply, notSignedIn, serve } from "../_shared/http.ts";
import { conversationSummary, summaryRequest } from "./summary.ts";

// The program gives up on a summary after 15 seconds: the model gets 10 of them.
const bounds = { maximumMilliseconds: 10_000, maximumBytes: 64 * 1024 };
const maximumTokens = 256;

async function modelSummary(messagesText: string): Promise<string | undefined> {
  const endpoint = chatEndpoint();
  if (!endpoint) return undefined;
  const body = await wholeCompletion(endpoint, summaryRequest(messagesText, maximumTokens), bounds);
  return body ? answerText(body) : undefined;
}

serve("ai-summarize", async (request) => {
  const caller = await signedInCaller(request);
  if (!caller) return notSignedIn();
  const body = await jsonOrNull(request);
  if (!isObject(body) || typeof body.messages_text !== "string") {
    return failure(400, "bad_request", "messages_text must be a text.");
  }
  // Made first: a text without words is refused before any model is asked.
  const made = conversationSummary(body.messages_text);
  if (made === "") return failure(400, "bad_request", "There is nothing to summarise.");
  return jsonReply({ summary: (await modelSummary(body.messages_text)) ?? made });
});
