// What a refused or failed Garmin login means to the user. The rules are tried in order on the text in
// lower case, so a rate-limit reply that also says "invalid" reads as the rate limit.

const RULES: readonly { matches: readonly string[]; text: string }[] = [
  {
    matches: ["429", "rate limited"],
    text: "Garmin is rate-limiting this IP. Wait 15-30 minutes and try again — don't retry in a loop, it makes it worse.",
  },
  {
    matches: ["timed out"],
    text: "The login call didn't finish in time. Garmin can be slow on first login; try once more in a minute.",
  },
  { matches: ["invalid", "401", "unauthorized"], text: "Invalid credentials. Double-check and try again." },
];

export function garminErrorText(reason: string | null | undefined): string {
  if (!reason) return "Login failed. Please try again.";
  const lower = reason.toLowerCase();
  return RULES.find((rule) => rule.matches.some((word) => lower.includes(word)))?.text ?? reason;
}
