// Accounts made straight through the stand-in's API, for tests that need a user in a given state.
let counter = 0;

export function uniqueEmail(label) {
  counter += 1;
  return `e2e-${label}-${process.pid}-${Date.now()}-${counter}@example.com`;
}

export const PASSWORD = "correct horse battery";

async function call(serviceUrl, method, path, { token, body } = {}) {
  const headers = { Accept: "application/json" };
  if (token) headers.Authorization = `Bearer ${token}`;
  if (body !== undefined) headers["Content-Type"] = "application/json";
  const response = await fetch(new URL(path, serviceUrl), {
    method,
    headers,
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  return { status: response.status, body: text ? JSON.parse(text) : null };
}

async function expectOk(reply, what) {
  if (reply.status < 200 || reply.status > 299) {
    throw new Error(`${what} answered ${reply.status}: ${JSON.stringify(reply.body)}`);
  }
  return reply.body;
}

/**
 * Signs a new account up; with `onboarded` it also finishes onboarding the way the calibration does, and with
 * `username` it answers the Coach's name prompt ahead.
 */
export async function createAccount(serviceUrl, { label = "user", onboarded = false, username = null } = {}) {
  const email = uniqueEmail(label);
  const envelope = await expectOk(
    await call(serviceUrl, "POST", "/api/auth/signup", { body: { email, password: PASSWORD } }),
    "sign-up",
  );
  const token = envelope.sessionToken;
  if (onboarded) {
    await expectOk(await call(serviceUrl, "POST", "/api/onboarding/complete", { token }), "onboarding completion");
  }
  if (username) {
    await expectOk(await call(serviceUrl, "PATCH", "/api/auth/me", { token, body: { username } }), "name change");
  }
  return { email, password: PASSWORD, user: envelope.user };
}

/** What the service says when it refuses a login, straight from its reply. */
export async function loginRefusal(serviceUrl, email, password) {
  const reply = await call(serviceUrl, "POST", "/api/auth/login", { body: { email, password } });
  return reply.body?.error;
}

/** Signs the browser context in through the service, so its session cookie is what the UI will send. */
export async function signInBrowser(context, serviceUrl, { email, password }) {
  const response = await context.request.post(new URL("/api/auth/login", serviceUrl).toString(), {
    data: { email, password },
  });
  if (!response.ok()) {
    throw new Error(`login answered ${response.status()}: ${await response.text()}`);
  }
}

/**
 * A signed-up, onboarded account whose sleep goal is active, with a protection loop on a 23:00-07:00 sleep
 * window in `timezone`. `proactivity` sets the loop's action level: "quiet" nudges, "nudge" adds friction
 * (both bring the focus overlay), "coach" blocks (the lock overlay).
 */
export async function createSleeper(serviceUrl, { label = "sleeper", proactivity = "nudge", timezone = "UTC" } = {}) {
  const email = uniqueEmail(label);
  const { sessionToken: token, user } = await expectOk(
    await call(serviceUrl, "POST", "/api/auth/signup", { body: { email, password: PASSWORD } }),
    "sign-up",
  );
  const answers = {
    week: {
      timezone,
      sleepWindow: { startLocalTime: "23:00", endLocalTime: "07:00" },
      heavyWorkdays: [],
      trainingDays: [],
    },
    proactivity,
  };
  await expectOk(await call(serviceUrl, "PATCH", "/api/onboarding/calibration", { token, body: answers }), "calibration");
  await expectOk(await call(serviceUrl, "POST", "/api/onboarding/calibration/activate", { token }), "calibration activation");
  await expectOk(await call(serviceUrl, "POST", "/api/onboarding/complete", { token }), "onboarding completion");
  const { goals } = await expectOk(await call(serviceUrl, "GET", "/api/goals", { token }), "goal list");
  await expectOk(await call(serviceUrl, "POST", `/api/goals/${goals[0].id}/activate`, { token }), "goal activation");
  return { email, password: PASSWORD, user, token, goalId: goals[0].id };
}

/** The goal's attempts as the service lists them. */
export async function listAttempts(serviceUrl, { token, goalId }) {
  return (await expectOk(await call(serviceUrl, "GET", `/api/goals/${goalId}/attempts`, { token }), "attempt list")).attempts;
}

/** Changes the account's goal through the service, e.g. `{ type: "energy" }`. */
export async function changeGoal(serviceUrl, { token, goalId }, change) {
  return (await expectOk(await call(serviceUrl, "PATCH", `/api/goals/${goalId}`, { token, body: change }), "goal change")).goal;
}
