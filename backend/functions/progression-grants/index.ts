// "progression-grants": {"grants": [{"idempotencyKey", "tokenDelta", ...}]} from a signed-in
// caller, applied to the caller's own wallet (the bearer's user, never one the body names). Each
// key counts once ("applied", then "duplicate"); a spend beyond the balance is "rejected" with
// "insufficient_tokens"; a "friend_help_grant|<accessory>" is "rejected" with
// "friend_help_unaccepted" unless a friend accepted the caller's own help request for that
// accessory. 200 {"results": [{"idempotencyKey", "status", "reason"?}], "balance"}; a malformed
// batch is refused whole (400).
import { serviceDatabase, signedInCaller } from "../_shared/auth.ts";
import { failure, jsonOrNull, jsonReply, notSignedIn, serve } from "../_shared/http.ts";
import { type GrantVerdict, RewardWallet } from "../_shared/rewardWallet.ts";
import { friendAcceptedOwnHelpRequest } from "./friendHelp.ts";
import { grantBatchOf } from "./grantBatch.ts";

const friendHelpGrantPrefix = "friend_help_grant|";

serve("progression-grants", async (request) => {
  const caller = await signedInCaller(request);
  if (!caller) return notSignedIn();
  const grants = grantBatchOf(await jsonOrNull(request));
  if (!grants) return failure(400, "bad_request", "Send grants, each with an idempotencyKey and a tokenDelta.");

  // The wallet and the friends' messages are the server's alone to read and write.
  const database = serviceDatabase();
  const wallet = new RewardWallet(database, caller.userId);
  const results: GrantVerdict[] = [];
  for (const grant of grants) {
    const key = grant.idempotencyKey;
    if (
      key.startsWith(friendHelpGrantPrefix) &&
      !await friendAcceptedOwnHelpRequest(database, caller.userId, key.slice(friendHelpGrantPrefix.length))
    ) {
      results.push({ idempotencyKey: key, status: "rejected", reason: "friend_help_unaccepted" });
      continue;
    }
    results.push(...await wallet.apply([grant], new Date()));
  }
  return jsonReply({ results, balance: await wallet.balance() });
});
