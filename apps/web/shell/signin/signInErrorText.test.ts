import { describe, expect, it } from "vitest";
import { ApiError } from "../../service/client";
import { signInErrorText } from "./signInErrorText";

const refused = (body: string) => new ApiError("POST", "/api/auth/login", 401, body);

describe("signInErrorText", () => {
  it.each([
    ["a JSON body with a string error", refused('{"error":"Invalid email or password."}'), "Invalid email or password."],
    ["a plain-text body", refused("Service unavailable"), "Service unavailable"],
    ["an empty body", refused(""), "POST /api/auth/login 401"],
    ["JSON without an error field", refused('{"message":"nope"}'), "POST /api/auth/login 401"],
    ["JSON whose error is no string", refused('{"error":{"code":7}}'), "POST /api/auth/login 401"],
    ["JSON that is not an object", refused("null"), "POST /api/auth/login 401"],
    ["any other error", new TypeError("Failed to fetch"), "Failed to fetch"],
    ["a thrown non-error", "offline", "offline"],
  ])("reads %s", (_case, failure, text) => {
    expect(signInErrorText(failure)).toBe(text);
  });
});
