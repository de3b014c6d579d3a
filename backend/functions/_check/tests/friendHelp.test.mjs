import assert from "node:assert/strict";
import { test } from "node:test";
import { acceptedIn, helpAccessoryId } from "../functions/progression-grants/friendHelp.js";

const asked = { sender_id: "me", body: "\u{1F9E9} Needs your help to unlock Star Cape" };
const accepted = { sender_id: "friend", body: " \u{1F49B} On it \u2014 helping unlock Star  Cape! " };

test("an accessory's name and id are one", () => {
  assert.equal(helpAccessoryId("  Star  Cape! "), "star_cape");
  assert.equal(helpAccessoryId("star_cape"), "star_cape");
  assert.equal(helpAccessoryId("Ünï-Horn 2"), "ünï_horn_2");
});

test("only a friend's acceptance after the caller's own request counts", async (t) => {
  const cases = [
    { name: "request, then acceptance", messages: [asked, accepted], accepted: true },
    { name: "acceptance before the request", messages: [accepted, asked], accepted: false },
    { name: "the caller accepting their own request", messages: [asked, { ...accepted, sender_id: "me" }], accepted: false },
    { name: "another accessory", messages: [asked, { ...accepted, body: accepted.body.replace("Star", "Moon") }], accepted: false },
  ];
  for (const { name, messages, accepted: expected } of cases) {
    await t.test(name, () => assert.equal(acceptedIn(messages, "me", "friend", "star_cape"), expected));
  }
});
