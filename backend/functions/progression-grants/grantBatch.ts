// The drain's batch of grants as the program sends it.
import { isObject } from "../_shared/http.ts";
import type { RewardGrant } from "../_shared/rewardWallet.ts";

// Keys longer than this are no key the program makes; a drain sends far fewer grants than this.
const maximumKeyLength = 512;
const maximumBatch = 1000;

// {"grants": [{"idempotencyKey", "tokenDelta"}, ...]}; none when the batch is malformed.
export function grantBatchOf(body: unknown): RewardGrant[] | undefined {
  if (!isObject(body) || !Array.isArray(body.grants) || body.grants.length > maximumBatch) return undefined;
  const grants: RewardGrant[] = [];
  for (const grant of body.grants) {
    if (!isObject(grant)) return undefined;
    const { idempotencyKey, tokenDelta } = grant;
    if (typeof idempotencyKey !== "string" || idempotencyKey === "" || idempotencyKey.length > maximumKeyLength) {
      return undefined;
    }
    if (typeof tokenDelta !== "number" || !Number.isSafeInteger(tokenDelta)) return undefined;
    grants.push({ idempotencyKey, tokenDelta });
  }
  return grants;
}
