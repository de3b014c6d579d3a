// The chat function's event stream: reading the model server's streamed chat-completions reply
// and writing the frames the program's chat reader takes.
import { isObject } from "../_shared/http.ts";
import { noModelSentence } from "../_shared/chatModel.ts";

export interface ToolCall {
  id: string;
  name: string;
  // The arguments object as text, as the model wrote it.
  arguments: string;
}

// How a streamed reply ended: finished, at the first tool call the model asked for (the program
// runs one call per request and asks again with its result), or failed, `failure` saying how in
// words of our own, never the server's.
export type StreamOutcome =
  | { kind: "finished" }
  | { kind: "toolCall"; call: ToolCall }
  | { kind: "failed"; failure: string };

interface PartialCall {
  id: string;
  name: string;
  arguments: string;
}

function textMember(object: Record<string, unknown>, key: string): string {
  return typeof object[key] === "string" ? object[key] as string : "";
}

// Reads "data: <chunk>" lines whatever the chunking; text is handed on as its lines complete,
// tool calls arriving in pieces keyed by index are joined. The reply ends at "data: [DONE]" or at
// the first chunk with a finish reason; a line that is no JSON object, an error object, an
// over-long line, or a body that stops before its end, fails it.
export class CompletionStreamReader {
  static readonly maximumLineLength = 1024 * 1024;

  private line = "";
  private readonly calls = new Map<number, PartialCall>();
  private result: StreamOutcome | undefined;

  // The outcome once the reply has ended, the same one on every later call.
  feed(text: string, onText: (piece: string) => void): StreamOutcome | undefined {
    while (!this.result && text !== "") {
      const feed = text.indexOf("\n");
      if (feed < 0) {
        this.line += text;
        if (this.line.length > CompletionStreamReader.maximumLineLength) {
          this.fail("The chat model sent a line too long to read.");
        }
        break;
      }
      const line = this.line + text.slice(0, feed);
      this.line = "";
      this.readLine(line, onText);
      text = text.slice(feed + 1);
    }
    return this.result;
  }

  // The body ended: a reply that had not ended by then was cut.
  endOfBody(): StreamOutcome {
    if (!this.result && this.line !== "") {
      const line = this.line;
      this.line = "";
      this.readLine(line, () => {});
    }
    if (!this.result) this.fail("The chat model's reply broke off.");
    return this.result as StreamOutcome;
  }

  private readLine(line: string, onText: (piece: string) => void): void {
    if (line.endsWith("\r")) line = line.slice(0, -1);
    // Comments, "event:" and "id:" lines carry nothing here.
    if (!line.startsWith("data:")) return;
    let payload = line.slice(5);
    if (payload.startsWith(" ")) payload = payload.slice(1);
    if (payload === "[DONE]") {
      this.end();
      return;
    }
    let chunk: unknown;
    try {
      chunk = JSON.parse(payload);
    } catch {
      chunk = undefined;
    }
    if (!isObject(chunk)) {
      this.fail("The chat model sent a line that could not be read.");
      return;
    }
    if ("error" in chunk) {
      this.fail("The chat model reported an error while answering.");
      return;
    }
    this.readChunk(chunk, onText);
  }

  private readChunk(chunk: Record<string, unknown>, onText: (piece: string) => void): void {
    // A chunk without choices (usage totals) carries no text.
    if (!Array.isArray(chunk.choices) || chunk.choices.length === 0 || !isObject(chunk.choices[0])) return;
    const choice = chunk.choices[0];
    if (isObject(choice.delta)) {
      const text = textMember(choice.delta, "content");
      if (text !== "") onText(text);
      if (Array.isArray(choice.delta.tool_calls)) {
        for (const piece of choice.delta.tool_calls) {
          if (!isObject(piece)) continue;
          const index = Number.isInteger(piece.index) ? piece.index as number : 0;
          const call = this.calls.get(index) ?? { id: "", name: "", arguments: "" };
          this.calls.set(index, call);
          // The id and name come once, in the call's first piece; a server that repeats them
          // in later pieces must not double them.
          if (call.id === "") call.id = textMember(piece, "id");
          if (isObject(piece.function)) {
            if (call.name === "") call.name = textMember(piece.function, "name");
            call.arguments += textMember(piece.function, "arguments");
          }
        }
      }
    }
    if (choice.finish_reason !== undefined && choice.finish_reason !== null) this.end();
  }

  private end(): void {
    for (const index of [...this.calls.keys()].sort((a, b) => a - b)) {
      const call = this.calls.get(index) as PartialCall;
      if (call.name === "") continue;
      // Some servers leave the id out; the program needs one to answer the call.
      const id = call.id !== "" ? call.id : `call_${crypto.randomUUID().replaceAll("-", "")}`;
      this.result = { kind: "toolCall", call: { id, name: call.name, arguments: call.arguments } };
      return;
    }
    this.result = { kind: "finished" };
  }

  private fail(failure: string): void {
    this.result = { kind: "failed", failure };
  }
}

// The frames: one "data: <payload>" line and a blank line each.
function eventLine(payload: string): string {
  return `data: ${payload}\n\n`;
}

export const chatFrames = {
  text(piece: string): string {
    return eventLine(JSON.stringify({ object: "chat.completion.chunk", choices: [{ index: 0, delta: { content: piece } }] }));
  },
  toolCall(call: ToolCall): string {
    return eventLine(JSON.stringify({
      type: "client_tool_call",
      tool_call_id: call.id,
      name: call.name,
      arguments: call.arguments === "" ? "{}" : call.arguments,
    }));
  },
  done(): string {
    return eventLine("[DONE]");
  },
  // An error frame the program reads as a failed request (no usage limit), `sentence` being the
  // reason the person is shown.
  failure(sentence: string): string {
    return eventLine(JSON.stringify({ type: "error", error: "chat_model_failed", message: sentence }));
  },
  // The whole reply when no chat model is configured or reachable.
  noModel(): string {
    return eventLine(JSON.stringify({ type: "error", error: "chat_model_unavailable", message: noModelSentence }));
  },
};
