// The summary of a conversation made without a model, for when none answers: the first
// sentence of each of the user's recent lines and of the companion's last one.

// Bounds in UTF-16 units: the summary goes into every later prompt.
const maximumPointLength = 160;
const maximumUserTextLength = 600;

interface Turn {
  fromUser: boolean;
  text: string;
}

// Runs of white space as one space, none at the ends.
function simplified(text: string): string {
  return text.replace(/\s+/gu, " ").trim();
}

// Speaker lines as the chat writes them ("User:", "Assistant:"); a line without a speaker
// continues the one before.
function turnsOf(messagesText: string): Turn[] {
  const turns: Turn[] = [];
  for (const line of messagesText.split("\n")) {
    if (line.startsWith("User:")) turns.push({ fromUser: true, text: line.slice("User:".length) });
    else if (line.startsWith("Assistant:")) turns.push({ fromUser: false, text: line.slice("Assistant:".length) });
    else if (turns.length > 0) turns[turns.length - 1].text += ` ${line}`;
    else turns.push({ fromUser: true, text: line });
  }
  return turns.map((turn) => ({ ...turn, text: simplified(turn.text) }));
}

// At most `limit` units, cut where a character ends (never inside a surrogate pair or a
// combined character).
function cut(text: string, limit: number): string {
  if (text.length <= limit) return text;
  let end = 0;
  for (const grapheme of new Intl.Segmenter(undefined, { granularity: "grapheme" }).segment(text)) {
    if (grapheme.index > limit) break;
    end = grapheme.index;
  }
  return `${text.slice(0, end).trim()}…`;
}

function firstSentence(text: string): string {
  const first = new Intl.Segmenter(undefined, { granularity: "sentence" }).segment(text)[Symbol.iterator]().next();
  const sentence = first.done ? text : first.value.segment;
  return cut(sentence.trim(), maximumPointLength);
}

// Empty when the text holds no words.
export function conversationSummary(messagesText: string): string {
  const userPoints: string[] = [];
  let lastReply = "";
  for (const turn of turnsOf(messagesText)) {
    if (turn.text === "") continue;
    if (turn.fromUser) userPoints.push(firstSentence(turn.text));
    else lastReply = firstSentence(turn.text);
  }
  // The newest lines matter most: the oldest go first when the points do not fit.
  let length = 0;
  let first = userPoints.length;
  while (first > 0 && length + userPoints[first - 1].length <= maximumUserTextLength) {
    --first;
    length += userPoints[first].length;
  }
  const lines: string[] = [];
  if (first < userPoints.length) lines.push(`The user said: ${userPoints.slice(first).join(" / ")}`);
  if (lastReply !== "") lines.push(`The companion last said: ${lastReply}`);
  return lines.join("\n");
}

const summaryInstruction =
  "Summarise this conversation between the user and their companion for the companion's memory, " +
  "in a few sentences: what the user said, asked or told about themselves, and where the " +
  "conversation was left. Answer with the summary only.";

// The request (its model and streaming set by the caller) asking for the model's summary.
export function summaryRequest(messagesText: string, maximumTokens: number): Record<string, unknown> {
  return {
    messages: [
      { role: "system", content: summaryInstruction },
      { role: "user", content: messagesText },
    ],
    max_tokens: maximumTokens,
  };
}
