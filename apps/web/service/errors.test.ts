import { describe, expect, it } from "vitest";
import { ApiError } from "./client";
import { describeError } from "./errors";

describe("describeError", () => {
  it.each<[string, unknown, string]>([
    ["an ApiError with its body", new ApiError("GET", "/api/dashboard", 502, "Bad gateway"), "GET /api/dashboard 502 — Bad gateway"],
    ["an ApiError with an empty body", new ApiError("DELETE", "/api/goals/1", 404, ""), "DELETE /api/goals/1 404 — "],
    ["an ApiError with a long body", new ApiError("GET", "/x", 500, "a".repeat(250)), `GET /x 500 — ${"a".repeat(200)}`],
    ["a long body of wide characters", new ApiError("GET", "/x", 500, "😀".repeat(201)), `GET /x 500 — ${"😀".repeat(200)}`],
    ["another error", new TypeError("Failed to fetch"), "Failed to fetch"],
    ["a plain value", "offline", "offline"],
    ["nothing", undefined, "undefined"],
  ])("%s", (_case, failure, text) => {
    expect(describeError(failure)).toBe(text);
  });
});
