import { describe, expect, it } from "vitest";
import { garminErrorText } from "./garminErrorText";

const RATE_LIMIT =
  "Garmin is rate-limiting this IP. Wait 15-30 minutes and try again — don't retry in a loop, it makes it worse.";
const TIMED_OUT = "The login call didn't finish in time. Garmin can be slow on first login; try once more in a minute.";
const INVALID = "Invalid credentials. Double-check and try again.";

describe("garminErrorText", () => {
  it.each([
    [null, "Login failed. Please try again."],
    ["", "Login failed. Please try again."],
    ["POST /api/garmin/connect 429", RATE_LIMIT],
    ["Rate Limited by upstream", RATE_LIMIT],
    ["429: invalid session", RATE_LIMIT],
    ["Login TIMED OUT after 30 s", TIMED_OUT],
    ["Timed out: invalid state", TIMED_OUT],
    ["INVALID password", INVALID],
    ["POST /api/garmin/connect 401", INVALID],
    ["Unauthorized", INVALID],
    ["Garmin is down for maintenance", "Garmin is down for maintenance"],
  ])("%j reads %j", (reason, text) => {
    expect(garminErrorText(reason)).toBe(text);
  });
});
