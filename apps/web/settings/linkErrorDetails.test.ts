import { describe, expect, it } from "vitest";
import { ApiError } from "../service/client";
import { linkErrorDetails, linkErrorText } from "./linkErrorDetails";

const verifyFailure = (status: number, body: string) => new ApiError("POST", "/api/whatsapp/link/verify", status, body);

describe("linkErrorDetails", () => {
  it.each([
    ["a JSON body with both fields", verifyFailure(400, '{"error":"That code is not right.","attemptsRemaining":4}'), "That code is not right.", 4, "That code is not right. (4 attempts left)"],
    ["one attempt left", verifyFailure(400, '{"error":"Wrong.","attemptsRemaining":1}'), "Wrong.", 1, "Wrong. (1 attempt left)"],
    ["no attempts left", verifyFailure(429, '{"error":"Too many.","attemptsRemaining":0}'), "Too many.", 0, "Too many. (0 attempts left)"],
    ["a JSON body without attempts", verifyFailure(409, '{"error":"Send a code first."}'), "Send a code first.", null, "Send a code first."],
    ["attempts that are not a number", verifyFailure(400, '{"error":"Wrong.","attemptsRemaining":"3"}'), "Wrong.", null, "Wrong."],
    ["a JSON body without error", verifyFailure(500, '{"attemptsRemaining":2}'), "Something went wrong.", 2, "Something went wrong. (2 attempts left)"],
    ["a JSON body that is no object", verifyFailure(500, "[]"), "Something went wrong.", null, "Something went wrong."],
    ["a body that is not JSON", verifyFailure(502, "<html>Bad gateway</html>"), "POST /api/whatsapp/link/verify 502", null, "POST /api/whatsapp/link/verify 502"],
    ["an empty body", verifyFailure(504, ""), "POST /api/whatsapp/link/verify 504", null, "POST /api/whatsapp/link/verify 504"],
    ["another error", new TypeError("Failed to fetch"), "Failed to fetch", null, "Failed to fetch"],
    ["something that is not an error", "boom", "Something went wrong.", null, "Something went wrong."],
  ])("reads %s", (_case, failure, message, attemptsRemaining, text) => {
    expect(linkErrorDetails(failure)).toEqual({ message, attemptsRemaining });
    expect(linkErrorText(failure)).toBe(text);
  });
});
