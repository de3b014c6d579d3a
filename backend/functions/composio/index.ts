// "composio": the cloud-app integrations service. This server has no integration vendor set
// up, so a signed-in caller's every action is refused as the service refuses it without one:
// 503 {"error": "unavailable", "message"}; an unknown action is 400.
import { signedInCaller } from "../_shared/auth.ts";
import { failure, isObject, jsonOrNull, notSignedIn, serve } from "../_shared/http.ts";

const actions = new Set(["list", "connect", "status", "disconnect", "list_actions", "execute"]);

serve("composio", async (request) => {
  const caller = await signedInCaller(request);
  if (!caller) return notSignedIn();
  const body = await jsonOrNull(request);
  const action = isObject(body) && typeof body.action === "string" ? body.action : "";
  if (!actions.has(action)) return failure(400, "bad_request", "Unknown action.");
  return failure(503, "unavailable", "Cloud app integrations are not available on this server.");
});
