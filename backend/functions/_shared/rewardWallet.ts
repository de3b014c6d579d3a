// Each user's token wallet and the grant keys applied to it (`reward_wallets`,
// `reward_grants`), written only by the server. A key counts once per user; a spend the balance
// cannot cover is refused.
import type { SupabaseClient } from "npm:@supabase/supabase-js@2";

export interface RewardGrant {
  idempotencyKey: string;
  tokenDelta: number;
}

export interface GrantVerdict {
  idempotencyKey: string;
  status: "applied" | "duplicate" | "rejected";
  reason?: string;
}

const uniqueViolation = "23505";
// A wallet written by another drain between our read and our write is read again this often.
const maximumWalletRaces = 8;

export class RewardWallet {
  constructor(private readonly database: SupabaseClient, private readonly userId: string) {}

  // 0 for a user with no wallet yet.
  async balance(): Promise<number> {
    const found = await this.database.from("reward_wallets").select("balance").eq("user_id", this.userId)
      .maybeSingle();
    if (found.error) throw new Error(`reward wallet: ${found.error.message}`);
    return found.data ? Number(found.data.balance) : 0;
  }

  // Applies `grants` in order, answering a verdict for each. The key is kept first, so a second
  // drain with the same key reads it as a duplicate; the balance then moves only from the value
  // just read, so two drains at once never lose each other's change.
  async apply(grants: RewardGrant[], now: Date): Promise<GrantVerdict[]> {
    const verdicts: GrantVerdict[] = [];
    for (const grant of grants) verdicts.push(await this.applyOne(grant, now));
    return verdicts;
  }

  private async applyOne(grant: RewardGrant, now: Date): Promise<GrantVerdict> {
    const key = grant.idempotencyKey;
    const kept = await this.database.from("reward_grants").insert({
      user_id: this.userId,
      idempotency_key: key,
      token_delta: grant.tokenDelta,
      applied_at: now.toISOString(),
    });
    if (kept.error?.code === uniqueViolation) return { idempotencyKey: key, status: "duplicate" };
    if (kept.error) throw new Error(`reward grant: ${kept.error.message}`);
    for (let race = 0; race < maximumWalletRaces; ++race) {
      const before = await this.balance();
      const after = before + grant.tokenDelta;
      const refusal = !Number.isSafeInteger(after)
        ? "invalid_amount"
        : grant.tokenDelta < 0 && after < 0
        ? "insufficient_tokens"
        : undefined;
      if (refusal) {
        await this.forget(key);
        return { idempotencyKey: key, status: "rejected", reason: refusal };
      }
      if (await this.moveBalance(before, after)) return { idempotencyKey: key, status: "applied" };
    }
    await this.forget(key);
    throw new Error("reward wallet: written by other drains throughout");
  }

  // Whether the wallet went from `before` to `after`; false when another write came between.
  private async moveBalance(before: number, after: number): Promise<boolean> {
    const moved = await this.database.from("reward_wallets").update({ balance: after }).eq("user_id", this.userId)
      .eq("balance", before).select("user_id");
    if (moved.error) throw new Error(`reward wallet: ${moved.error.message}`);
    if ((moved.data ?? []).length > 0) return true;
    if (before !== 0) return false;
    // No wallet yet, or one that holds 0 and was just written: a new one, unless another drain
    // made it first.
    const made = await this.database.from("reward_wallets").insert({ user_id: this.userId, balance: after });
    if (made.error?.code === uniqueViolation) return false;
    if (made.error) throw new Error(`reward wallet: ${made.error.message}`);
    return true;
  }

  private async forget(key: string): Promise<void> {
    const forgotten = await this.database.from("reward_grants").delete().eq("user_id", this.userId)
      .eq("idempotency_key", key);
    if (forgotten.error) throw new Error(`reward grant: ${forgotten.error.message}`);
  }
}
