// Whether a friend accepted the caller's own help request for an accessory, read from the
// friends' messages the program sends.
import type { SupabaseClient } from "npm:@supabase/supabase-js@2";

// The markers, spaces included: U+1F9E9 JIGSAW PUZZLE PIECE, U+1F49B YELLOW HEART, U+2014 EM DASH.
const helpRequestPrefix = "\u{1F9E9} Needs your help to unlock ";
const helpAcceptedPrefix = "\u{1F49B} On it \u2014 helping unlock ";

// An accessory's name ("Star Cape") or id ("star_cape") in one form: lower-cased, every run of
// other characters between letters and digits one "_".
export function helpAccessoryId(nameOrId: string): string {
  let id = "";
  let separatorPending = false;
  for (const character of nameOrId.trim().toLowerCase()) {
    if (/[\p{L}\p{N}]/u.test(character)) {
      if (separatorPending && id !== "") id += "_";
      separatorPending = false;
      id += character;
    } else {
      separatorPending = true;
    }
  }
  return id;
}

function accessoryAfter(body: string, prefix: string): string {
  const trimmed = body.trim();
  return trimmed.startsWith(prefix) ? helpAccessoryId(trimmed.slice(prefix.length)) : "";
}

export interface FriendMessage {
  sender_id: string;
  body: string;
}

// Within one friendship's messages, oldest first: an acceptance counts only after the user's
// own request.
export function acceptedIn(messages: FriendMessage[], userId: string, friendId: string, accessoryId: string): boolean {
  let asked = false;
  for (const message of messages) {
    const sender = message.sender_id.toLowerCase();
    if (sender === userId && accessoryAfter(message.body, helpRequestPrefix) === accessoryId) asked = true;
    else if (asked && sender === friendId && accessoryAfter(message.body, helpAcceptedPrefix) === accessoryId) {
      return true;
    }
  }
  return false;
}

// In any of the user's friendships.
export async function friendAcceptedOwnHelpRequest(
  database: SupabaseClient,
  userId: string,
  accessoryName: string,
): Promise<boolean> {
  const wanted = helpAccessoryId(accessoryName);
  if (userId === "" || wanted === "") return false;
  const friendships = await database
    .from("friendships")
    .select("id, user_low, user_high")
    .or(`user_low.eq.${userId},user_high.eq.${userId}`);
  if (friendships.error) throw new Error(`friendships: ${friendships.error.message}`);
  for (const friendship of friendships.data ?? []) {
    const low = String(friendship.user_low).toLowerCase();
    const friendId = low === userId ? String(friendship.user_high).toLowerCase() : low;
    const messages = await database
      .from("friend_messages")
      .select("sender_id, body")
      .eq("friendship_id", friendship.id)
      .order("created_at", { ascending: true })
      .order("id", { ascending: true });
    if (messages.error) throw new Error(`friend messages: ${messages.error.message}`);
    const read = (messages.data ?? []).map((row) => ({
      sender_id: String(row.sender_id),
      body: typeof row.body === "string" ? row.body : "",
    }));
    if (acceptedIn(read, userId, friendId, wanted)) return true;
  }
  return false;
}
