// "progression-wallet": the signed-in caller's token balance, the one "progression-grants"
// answers after a drain: 200 {"balance"}, 0 before the first grant. A body naming another user
// ("userId") is refused (403) rather than answered with the caller's own balance.
import { serviceDatabase, signedInCaller } from "../_shared/auth.ts";
import { failure, isObject, jsonOrNull, jsonReply, notSignedIn, serve } from "../_shared/http.ts";
import { RewardWallet } from "../_shared/rewardWallet.ts";

serve("progression-wallet", async (request) => {
  const caller = await signedInCaller(request);
  if (!caller) return notSignedIn();
  const body = await jsonOrNull(request);
  if (body !== null) {
    if (!isObject(body) || (body.userId !== undefined && body.userId !== null && typeof body.userId !== "string")) {
      return failure(400, "bad_request", "Send an empty object.");
    }
    // User ids are UUIDs, which compare in any letter case.
    if (typeof body.userId === "string" && body.userId.toLowerCase() !== caller.userId) {
      return failure(403, "forbidden", "A wallet is read by its owner only.");
    }
  }
  return jsonReply({ balance: await new RewardWallet(serviceDatabase(), caller.userId).balance() });
});
