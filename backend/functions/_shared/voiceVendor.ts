// The voice vendor the speech and realtime voice functions reach, named by the secrets:
// ELEVENLABS_API_KEY, and ELEVENLABS_BASE_URL for another address than the vendor's own.
import { secret } from "./secrets.ts";

export interface VoiceVendor {
  baseUrl: string;
  apiKey: string;
}

const vendorAddress = "https://api.elevenlabs.io";

// None while no key is set.
export function voiceVendor(): VoiceVendor | undefined {
  const apiKey = secret("ELEVENLABS_API_KEY");
  if (!apiKey) return undefined;
  return { baseUrl: (secret("ELEVENLABS_BASE_URL") ?? vendorAddress).replace(/\/+$/, ""), apiKey };
}
