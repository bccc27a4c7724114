// The Goals view for the longest goal: a 365-day journey on day 364, in headless Chromium against the
// stand-in (the goal records are swapped in for the stand-in's own replies). Prints the time from the
// last goal reply to the painted map, and the frame times while today's halo pulses.
/* global document, requestAnimationFrame, MutationObserver -- page.evaluate runs in the page */
import path from "node:path";
import { repoRoot } from "../apps/web/e2e/support/paths.mjs";
import { measureSignedIn } from "./web-bench.mjs";

const webDir = path.join(repoRoot, "build/bench-goals");
const TOTAL_DAYS = 365;
const TODAY = 364;
const RUNS = 5;
const WATCH_MS = 5000;
const LONG_FRAME_MS = 50;
const DAY_MS = 24 * 60 * 60 * 1000;

function yearGoal(userId) {
  const accepted = new Date(Date.now() - (TODAY - 1) * DAY_MS);
  accepted.setHours(12, 0, 0, 0);
  const at = accepted.toISOString();
  const goal = {
    id: "9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d",
    userId,
    calibrationId: null,
    status: "active",
    type: "sleep",
    title: "A year of protected sleep",
    desiredOutcome: "Bed by 23:00 for a year.",
    horizonDays: TOTAL_DAYS,
    focusAreas: ["sleep"],
    successCriteria: ["In bed by 23:00 five nights a week", "Sleep score above 75", "Wake rested"],
    constraints: [],
    boundaries: [],
    coachingStyle: "gentle",
    proactivityLevel: "gentle",
    proposedBy: "system",
    acceptedAt: at,
    pausedAt: null,
    completedAt: null,
    archivedAt: null,
    createdAt: at,
    updatedAt: at,
  };
  const loop = {
    id: "1f2e3d4c-5b6a-4798-a8b7-c6d5e4f3a2b1",
    userId,
    goalId: goal.id,
    type: "sleep_protection",
    status: "active",
    timezone: "UTC",
    cadence: "daily",
    proactivityLevel: "gentle",
    settings: {
      sleepWindow: { startLocalTime: "23:00", endLocalTime: "07:00", anchor: "wake_day" },
      targetBehavior: "late_screens",
      defaultActionLevel: "friction",
      allowedSurfaces: ["desktop", "web"],
      protectionDurationMin: 120,
      reviewDelayMin: 600,
    },
    createdAt: at,
    updatedAt: at,
  };
  return { goal, loop };
}

// In the page: from the last goal reply's last byte to the first frame painted with the map drawn.
function paintedAfterReplies() {
  return new Promise((resolve) => {
    const drawn = () => document.querySelectorAll(".journey-stop").length > 0;
    const afterPaint = () => requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
    if (drawn()) return afterPaint();
    const observer = new MutationObserver(() => {
      if (!drawn()) return;
      observer.disconnect();
      afterPaint();
    });
    observer.observe(document.body, { childList: true, subtree: true });
  }).then((paintedAt) => {
    const replies = performance.getEntriesByType("resource").filter((entry) => entry.name.includes("/api/goals"));
    return paintedAt - Math.max(...replies.map((entry) => entry.responseEnd));
  });
}

// In the page: every frame's length for `ms` while nothing but the halo moves, and the long animation
// frames the browser itself reports.
function frameTimes(ms) {
  return new Promise((resolve) => {
    const long = [];
    let observer = null;
    try {
      observer = new PerformanceObserver((list) => long.push(...list.getEntries().map((entry) => entry.duration)));
      observer.observe({ type: "long-animation-frame" });
    } catch {
      observer = null;
    }
    const frames = [];
    let last = null;
    const start = performance.now();
    const tick = (now) => {
      if (last !== null) frames.push(now - last);
      last = now;
      if (now - start < ms) return requestAnimationFrame(tick);
      observer?.disconnect();
      resolve({ frames, long, haloAnimations: document.getAnimations().length });
    };
    requestAnimationFrame(tick);
  });
}

const percentile = (values, share) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * share))];
const format = (ms) => `${ms.toFixed(1)} ms`;

await measureSignedIn({ webDir, label: "bench-goals" }, async ({ page, account, origin }) => {
  const { goal, loop } = yearGoal(account.user.id);
  await page.emulateMedia({ reducedMotion: "no-preference" });
  await page.route(/\/api\/goals(\/[^/]+\/(loops|attempts))?$/, async (route) => {
    const url = route.request().url();
    const body = url.endsWith("/loops") ? { loops: [loop] } : url.endsWith("/attempts") ? { attempts: [] } : { goals: [goal] };
    await route.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify(body) });
  });

  // Main-thread busy time, which a machine busy with other work does not inflate the way it does wall time.
  const devtools = await page.context().newCDPSession(page);
  await devtools.send("Performance.enable");
  const busyMs = async () =>
    (await devtools.send("Performance.getMetrics")).metrics.find((metric) => metric.name === "TaskDuration").value * 1000;

  const renders = [];
  const busy = [];
  for (let run = 0; run < RUNS; run += 1) {
    await page.goto(`${origin}/coach`);
    const goalsLink = page.getByRole("link", { name: "Goals" });
    await goalsLink.waitFor();
    const before = await busyMs();
    const painted = page.evaluate(paintedAfterReplies);
    await goalsLink.click();
    renders.push(await painted);
    busy.push((await busyMs()) - before);
  }
  await page.getByRole("button", { name: `Day ${TODAY}, tonight` }).waitFor();
  const { frames, long, haloAnimations } = await page.evaluate(frameTimes, WATCH_MS);

  console.log(`Goals view, a ${TOTAL_DAYS}-day journey on day ${TODAY} (${TOTAL_DAYS} stops, today's card open)`);
  console.log(
    `  first render, last goal reply to painted map (${RUNS} visits from the Coach): median ${format(percentile(renders, 0.5))}, best ${format(Math.min(...renders))}, worst ${format(Math.max(...renders))}`,
  );
  console.log(
    `  main-thread busy time from the click on Goals to the painted map: median ${format(percentile(busy, 0.5))}, best ${format(Math.min(...busy))}`,
  );
  console.log(
    `  frames over ${WATCH_MS / 1000} s with the halo pulsing (${haloAnimations} animations running): ${frames.length} frames, median ${format(percentile(frames, 0.5))}, 95th ${format(percentile(frames, 0.95))}, worst ${format(Math.max(...frames))}; ${frames.filter((frame) => frame > LONG_FRAME_MS).length} longer than ${LONG_FRAME_MS} ms; long animation frames reported: ${long.length}`,
  );
});
