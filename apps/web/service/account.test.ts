import { afterEach, describe, expect, it } from "vitest";
import { getSession, logIn, logOut, signUp, updateProfile } from "./account";
import { expectAllRequestsServed, fakeService, type ExpectedRequest } from "./fake-service";
import { user } from "./fixtures";

afterEach(expectAllRequestsServed);

const credentials = { email: " Ada@Example.com ", password: "correct horse" };

describe("account operations inside the host", () => {
  it.each<[string, ExpectedRequest, (client: ReturnType<typeof fakeService>["client"]) => Promise<unknown>, string | null]>([
    ["getSession with nobody signed in deletes the token", { method: "GET", path: "/api/auth/me", reply: { json: { user: null } } }, (c) => getSession(undefined, c), null],
    ["getSession satisfied by the cookie keeps it", { method: "GET", path: "/api/auth/me", reply: { json: { user: user() } } }, (c) => getSession(undefined, c), "old"],
    ["a login without a token keeps it", { method: "POST", path: "/api/auth/login", reply: { json: { user: user() } } }, (c) => logIn(credentials, undefined, c), "old"],
    ["a login with a token replaces it", { method: "POST", path: "/api/auth/login", reply: { json: { user: user(), sessionToken: "new" } } }, (c) => logIn(credentials, undefined, c), "new"],
    ["a sign-up with a token replaces it", { method: "POST", path: "/api/auth/signup", reply: { status: 201, json: { user: user(), sessionToken: "new" } } }, (c) => signUp(credentials, undefined, c), "new"],
    ["logging out deletes it", { method: "POST", path: "/api/auth/logout", reply: { json: { user: null } } }, (c) => logOut(undefined, c), null],
  ])("%s", async (_case, request, call, token) => {
    const fake = fakeService({ desktop: true, token: "old", expect: [request] });
    await call(fake.client);
    expect(fake.store.token).toBe(token);
    expect(fake.authEvents).toEqual([]);
  });

  it("sends the credentials as typed", async () => {
    const fake = fakeService({ expect: [{ method: "POST", path: "/api/auth/login", reply: { json: { user: user() } } }] });
    await logIn(credentials, undefined, fake.client);
    expect(fake.sent[0]?.body).toBe(JSON.stringify(credentials));
    expect(fake.sent[0]?.headers.get("Content-Type")).toBe("application/json");
  });

  it.each([
    ["a user without onboarded", { ...user(), onboarded: undefined }],
    ["a malformed createdAt", { ...user(), createdAt: "2025-01-06" }],
    ["a dob of tomorrow", { ...user(), dob: "2999-01-01" }],
  ])("leaves the token alone when the reply holds %s", async (_case, broken) => {
    const fake = fakeService({
      desktop: true,
      token: "old",
      expect: [{ method: "POST", path: "/api/auth/login", reply: { json: { user: broken, sessionToken: "new" } } }],
    });
    await expect(logIn(credentials, undefined, fake.client)).rejects.toThrow();
    expect(fake.store.token).toBe("old");
  });

  it("announces the renamed user after a valid profile reply only", async () => {
    const renamed = { ...user(), username: "Ada L." };
    const fake = fakeService({
      expect: [
        { method: "PATCH", path: "/api/auth/me", reply: { json: { user: renamed } } },
        { method: "PATCH", path: "/api/auth/me", reply: { json: { user: { ...renamed, email: "nope" } } } },
      ],
    });
    const envelope = await updateProfile({ username: "Ada L." }, undefined, fake.client);
    expect(envelope.user?.username).toBe("Ada L.");
    expect(fake.authEvents).toEqual([envelope.user]);
    expect(JSON.parse(fake.sent[0]?.body ?? "")).toEqual({ username: "Ada L." });
    await expect(updateProfile({ username: "Ada L." }, undefined, fake.client)).rejects.toThrow();
    expect(fake.authEvents).toHaveLength(1);
  });
});
