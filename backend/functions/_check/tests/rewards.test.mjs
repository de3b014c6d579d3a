import assert from "node:assert/strict";
import { test } from "node:test";
import { grantBatchOf } from "../functions/progression-grants/grantBatch.js";
import { RewardWallet } from "../functions/_shared/rewardWallet.js";
import { createClient, engine } from "./support/fakeEngine.mjs";

// Runs `write` once, just before the wallet's next update, as another drain writing in between would.
function racedOnce(database, write) {
  const from = database.from.bind(database);
  let raced = false;
  database.from = (table) => {
    const builder = from(table);
    if (table !== "reward_wallets") return builder;
    const update = builder.update;
    builder.update = (values) => {
      if (!raced) {
        raced = true;
        write();
      }
      return update(values);
    };
    return builder;
  };
}

const now = new Date("2027-01-02T08:00:00Z");

test("a key counts once, a spend beyond the balance is refused and may come again", async () => {
  engine.reset();
  const database = createClient("https://project.test", "service-key");
  const wallet = new RewardWallet(database, "u1");
  const verdicts = await wallet.apply([
    { idempotencyKey: "earn", tokenDelta: 5 },
    { idempotencyKey: "earn", tokenDelta: 5 },
    { idempotencyKey: "spend", tokenDelta: -8 },
    { idempotencyKey: "small", tokenDelta: -3 },
  ], now);
  assert.deepEqual(verdicts.map(({ status, reason }) => [status, reason]), [
    ["applied", undefined],
    ["duplicate", undefined],
    ["rejected", "insufficient_tokens"],
    ["applied", undefined],
  ]);
  assert.equal(await wallet.balance(), 2);
  assert.deepEqual(await wallet.apply([{ idempotencyKey: "spend", tokenDelta: 10 }], now), [
    { idempotencyKey: "spend", status: "applied" },
  ]);
  assert.equal(await wallet.balance(), 12);
  assert.equal(await new RewardWallet(database, "u2").balance(), 0);
});

test("a wallet another drain wrote in between is read again, so neither change is lost", async () => {
  engine.reset();
  const database = createClient("https://project.test", "service-key");
  const wallet = new RewardWallet(database, "u1");
  await wallet.apply([{ idempotencyKey: "first", tokenDelta: 10 }], now);
  racedOnce(database, () => {
    engine.rows("reward_wallets")[0].balance = 4;
  });
  await wallet.apply([{ idempotencyKey: "second", tokenDelta: -3 }], now);
  assert.equal(await wallet.balance(), 1);
});

test("a malformed batch is refused whole", async (t) => {
  const grant = { idempotencyKey: "k", tokenDelta: 1 };
  assert.deepEqual(grantBatchOf({ grants: [grant, { ...grant, extra: true }] }), [grant, grant]);
  const cases = {
    "no object": [],
    "no grants": {},
    "a grant that is no object": { grants: [grant, 3] },
    "an empty key": { grants: [{ ...grant, idempotencyKey: "" }] },
    "an over-long key": { grants: [{ ...grant, idempotencyKey: "k".repeat(513) }] },
    "a fractional amount": { grants: [{ ...grant, tokenDelta: 1.5 }] },
    "an amount as text": { grants: [{ ...grant, tokenDelta: "1" }] },
    "too many grants": { grants: Array.from({ length: 1001 }, () => grant) },
  };
  for (const [name, body] of Object.entries(cases)) {
    await t.test(name, () => assert.equal(grantBatchOf(body), undefined));
  }
});
