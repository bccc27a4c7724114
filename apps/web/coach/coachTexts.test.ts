import { describe, expect, it, vi } from "vitest";
import { conversation } from "./testing/coachFixtures";
import {
  communicationStyle,
  conversationDateLine,
  criteriaFromText,
  greetingFor,
  isUsableName,
  matchesSearch,
  welcomeDateCaption,
} from "./coachTexts";
import { inZone } from "../shell/testing/zones";

describe("greetingFor", () => {
  it.each([
    [0, "Still up"],
    [4, "Still up"],
    [5, "Good morning"],
    [11, "Good morning"],
    [12, "Good afternoon"],
    [17, "Good afternoon"],
    [18, "Good evening"],
    [23, "Good evening"],
  ])("greets hour %i with %s", (hour, greeting) => {
    expect(greetingFor(hour)).toBe(greeting);
  });
});

describe("communicationStyle", () => {
  it.each([
    ["direct", "analytical", "Direct, but not annoying"],
    ["silent", "direct", "Quiet unless needed"],
    ["silent", null, "Quiet unless needed"],
    ["gentle", "analytical", "Analytical"],
    ["gentle", "direct", "Direct, but not annoying"],
    ["gentle", "gentle", "Gentle"],
    ["gentle", null, "Gentle"],
  ] as const)("proactivity %s with style %s reads %s", (proactivityLevel, coachingStyle, label) => {
    expect(communicationStyle({ proactivityLevel, coachingStyle })).toBe(label);
  });
});

describe.each(["Pacific/Kiritimati", "America/Los_Angeles"])("dates in %s", (zone) => {
  inZone(zone);

  // Local wall-clock times, written in the zone under test.
  const local = (year: number, month: number, day: number, hour: number, minute: number) =>
    new Date(year, month - 1, day, hour, minute);

  it.each([
    { at: [2026, 12, 15, 0, 5], now: [2026, 12, 15, 23, 0], line: "Today · 12:05 AM" },
    { at: [2026, 12, 15, 12, 30], now: [2026, 12, 15, 13, 0], line: "Today · 12:30 PM" },
    { at: [2026, 12, 14, 23, 59], now: [2026, 12, 15, 0, 1], line: "Yesterday · 11:59 PM" },
    { at: [2026, 12, 13, 9, 7], now: [2026, 12, 15, 9, 0], line: "Sunday, Dec 13 · 9:07 AM" },
    { at: [2026, 12, 31, 18, 0], now: [2027, 1, 1, 8, 0], line: "Yesterday · 6:00 PM" },
  ])("a conversation started $at seen at $now reads $line", ({ at, now, line }) => {
    const started = local(...(at as [number, number, number, number, number]));
    vi.setSystemTime(local(...(now as [number, number, number, number, number])));
    expect(conversationDateLine(started.toISOString(), new Date())).toBe(line);
  });

  it("uses the current time without a date and gives nothing for an unreadable one", () => {
    vi.setSystemTime(local(2026, 12, 15, 16, 45));
    expect(conversationDateLine(undefined, new Date())).toBe("Today · 4:45 PM");
    expect(conversationDateLine("yesterday", new Date())).toBe("");
    expect(conversationDateLine("2026-02-30T10:00:00Z", new Date())).toBe("");
  });

  it("captions the welcome with the local date", () => {
    vi.setSystemTime(local(2027, 1, 1, 0, 30));
    expect(welcomeDateCaption(new Date())).toBe("FRIDAY · JANUARY 1");
  });
});

describe("isUsableName", () => {
  it.each([
    ["", false],
    ["   ", false],
    ["Mara", true],
    ["  Mara  ", true],
    ["x".repeat(40), true],
    ["x".repeat(41), false],
    // Counted in UTF-16 units, as the service counts them: each of these emoji is two.
    ["😀".repeat(20), true],
    ["😀".repeat(20) + "x", false],
  ])("%j is usable: %s", (name, usable) => {
    expect(isUsableName(name)).toBe(usable);
  });
});

describe("matchesSearch", () => {
  const entry = conversation({ title: "Sleep check", lastMessagePreview: "Your HRV dipped" });
  it.each([
    ["", true],
    ["   ", true],
    ["  SLEEP ", true],
    ["hrv", true],
    ["check your", true],
    ["steps", false],
  ])("query %j matches: %s", (query, matches) => {
    expect(matchesSearch(entry, query)).toBe(matches);
  });

  it("treats a missing preview as empty", () => {
    expect(matchesSearch(conversation({ title: "Hello", lastMessagePreview: null }), "null")).toBe(false);
  });
});

describe("criteriaFromText", () => {
  it("trims lines and drops blank ones, so blank lines only give an empty list", () => {
    expect(criteriaFromText(" a \n\n  b\n")).toEqual(["a", "b"]);
    expect(criteriaFromText("\n  \n")).toEqual([]);
  });
});
