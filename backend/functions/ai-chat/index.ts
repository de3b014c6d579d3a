// "ai-chat": a signed-in caller's conversation answered by the chat model the secrets name,
// streamed back as server-sent events in the program's frames: text as it comes, a tool call
// once whole, a failure as an error frame with the body ended properly. With no model set up or
// reachable the reply is the no-model error frame.
import { signedInCaller } from "../_shared/auth.ts";
import { type ChatEndpoint, chatEndpoint, chatHeaders } from "../_shared/chatModel.ts";
import { jsonReply, serve } from "../_shared/http.ts";
import { BadChatBody, chatCompletionRequest } from "./chatRequest.ts";
import { chatFrames, CompletionStreamReader, type StreamOutcome } from "./chatStream.ts";

const eventStream = { "Content-Type": "text/event-stream", "Cache-Control": "no-cache" };
// How much of the model's answer one reply may take, and for how long.
const maximumBytes = 32 * 1024 * 1024;
const maximumMilliseconds = 10 * 60 * 1000;

function frameOf(outcome: StreamOutcome): string {
  switch (outcome.kind) {
    case "finished":
      return chatFrames.done();
    case "toolCall":
      return chatFrames.toolCall(outcome.call);
    case "failed":
      return chatFrames.failure(outcome.failure);
  }
}

// Why the request to the model was stopped: the caller went away, or the answer ran too long.
interface Stop {
  signal: AbortSignal;
  callerLeft: () => boolean;
}

// Posts the request and writes the answer into `write` as frames, the last frame ending it.
async function relay(
  endpoint: ChatEndpoint,
  completionRequest: Record<string, unknown>,
  stop: Stop,
  write: (frame: string) => void,
): Promise<void> {
  const { signal } = stop;
  let upstream: Response;
  try {
    upstream = await fetch(endpoint.completionsUrl, {
      method: "POST",
      headers: chatHeaders(endpoint, "text/event-stream"),
      body: JSON.stringify(completionRequest),
      redirect: "manual",
      signal,
    });
  } catch (error) {
    if (stop.callerLeft()) return;
    if (signal.aborted) {
      write(chatFrames.failure("The chat model took too long to answer."));
      return;
    }
    console.info("the chat model cannot be reached:", error instanceof Error ? error.message : String(error));
    write(chatFrames.noModel());
    return;
  }
  if (upstream.status < 200 || upstream.status >= 300 || !upstream.body) {
    console.warn(`the chat model failed: status ${upstream.status}`);
    await upstream.body?.cancel();
    write(chatFrames.failure(`The chat model answered with an error (HTTP ${upstream.status}).`));
    return;
  }
  const reader = new CompletionStreamReader();
  const decoder = new TextDecoder();
  const bytes = upstream.body.getReader();
  let read = 0;
  try {
    for (;;) {
      const { done, value } = await bytes.read();
      if (done) break;
      read += value.byteLength;
      if (read > maximumBytes) {
        write(chatFrames.failure("The chat model's reply was too long."));
        await bytes.cancel();
        return;
      }
      const outcome = reader.feed(decoder.decode(value, { stream: true }), (piece) => write(chatFrames.text(piece)));
      if (outcome) {
        write(frameOf(outcome));
        await bytes.cancel();
        return;
      }
    }
  } catch {
    if (!stop.callerLeft()) {
      write(chatFrames.failure(signal.aborted ? "The chat model took too long to answer." : "The chat model's reply broke off."));
    }
    return;
  }
  reader.feed(decoder.decode(), (piece) => write(chatFrames.text(piece)));
  write(frameOf(reader.endOfBody()));
}

serve("ai-chat", async (request) => {
  const caller = await signedInCaller(request);
  if (!caller) return jsonReply({ code: "UNAUTHORIZED", message: "Missing user session" }, 401);
  let body: unknown;
  try {
    body = JSON.parse(await request.text());
    // Checked before the model is asked, so a bad body is told so whatever the model.
    chatCompletionRequest(body, "");
  } catch (error) {
    if (!(error instanceof SyntaxError || error instanceof BadChatBody)) throw error;
    return jsonReply({ code: "BAD_REQUEST", message: "The request needs a JSON object with a list of messages." }, 400);
  }
  const endpoint = chatEndpoint();
  if (!endpoint) return new Response(chatFrames.noModel(), { headers: eventStream });

  const completionRequest = chatCompletionRequest(body, endpoint.model);
  // The caller going away, or the answer running too long, stops the request to the model.
  const upstream = new AbortController();
  let callerLeft = false;
  const leave = () => {
    callerLeft = true;
    upstream.abort();
  };
  request.signal.addEventListener("abort", leave);
  const deadline = setTimeout(() => upstream.abort(), maximumMilliseconds);
  const encoder = new TextEncoder();
  const stream = new ReadableStream<Uint8Array>({
    async start(controller) {
      const stop = { signal: upstream.signal, callerLeft: () => callerLeft };
      await relay(endpoint, completionRequest, stop, (frame) => {
        if (!callerLeft) controller.enqueue(encoder.encode(frame));
      });
      clearTimeout(deadline);
      request.signal.removeEventListener("abort", leave);
      if (!callerLeft) controller.close();
    },
    cancel() {
      leave();
    },
  });
  return new Response(stream, { headers: eventStream });
});
