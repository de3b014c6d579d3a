import assert from "node:assert/strict";
import { test } from "node:test";
import { conversationSummary } from "../functions/ai-summarize/summary.js";

test("the summary made without a model", async (t) => {
  const cases = [
    {
      name: "the first sentence of each user line and of the companion's last",
      text: "User: I love hiking. It's great\nAssistant: Nice! Where?\nUser: In the hills.\nAssistant: Lovely. Tell me more.",
      summary: "The user said: I love hiking. / In the hills.\nThe companion last said: Lovely.",
    },
    {
      name: "a line without a speaker continues the one before",
      text: "User: first line\nmore of it. Second one\nAssistant: ok",
      summary: "The user said: first line more of it.\nThe companion last said: ok",
    },
    { name: "no words at all", text: "User:   \nAssistant:  \n", summary: "" },
    {
      name: "a long point is cut where a character ends, never inside a surrogate pair",
      text: `User: ${"a".repeat(159)}\u{1F44D}\u{1F3FD}rest`,
      summary: `The user said: ${"a".repeat(159)}…`,
    },
    {
      name: "the oldest points go when they do not fit",
      text: ["one", "two", "three", "four", "five"].map((word) => `User: ${word}${"x".repeat(146 - word.length)}`)
        .join("\n"),
      summary: `The user said: ${["two", "three", "four", "five"].map((word) => `${word}${"x".repeat(146 - word.length)}`)
        .join(" / ")}`,
    },
  ];
  for (const { name, text, summary } of cases) {
    await t.test(name, () => assert.equal(conversationSummary(text), summary));
  }
});
