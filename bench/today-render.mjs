// How long the Today page takes from the snapshot's arrival to the painted page, for a year of data
// (365 days, 365 activities, 90 Screen Time days), in headless Chromium against the stand-in. The
// snapshot is swapped in for the stand-in's own reply, so only the page's work is measured.
/* global document, requestAnimationFrame, MutationObserver -- page.evaluate runs in the page */
import { readdirSync, readFileSync } from "node:fs";
import path from "node:path";
import { repoRoot } from "../apps/web/e2e/support/paths.mjs";
import { measureSignedIn } from "./web-bench.mjs";

const DATE_CHANGES = 12;
const webDir = path.join(repoRoot, "build/bench-today");

const key = (day) =>
  [day.getFullYear(), day.getMonth() + 1, day.getDate()].map((part) => String(part).padStart(2, "0")).join("-");
const daysBack = (date, back) => {
  const day = new Date(`${date}T12:00:00`);
  day.setDate(day.getDate() - back);
  return key(day);
};
const wave = (i, low, high, period = 17) => Math.round(low + ((Math.sin(i / period) + 1) / 2) * (high - low));

// A full year for `date`: every panel has data and the lists are as long as a year makes them.
function yearSnapshot(date) {
  const dailyData = Array.from({ length: 365 }, (_, i) => {
    const back = 364 - i;
    return {
      date: daysBack(date, back),
      totalSteps: wave(i, 3000, 15000),
      restingHeartRate: wave(i, 48, 62, 11),
      averageStressLevel: wave(i, 18, 60, 7),
      maxStressLevel: wave(i, 60, 98, 5),
      bodyBatteryHighestValue: wave(i, 60, 100),
      bodyBatteryLowestValue: wave(i, 5, 30),
      bodyBatteryAtWakeTime: wave(i, 40, 96, 9),
      activeKilocalories: wave(i, 200, 900),
      averageSpo2: 96,
      lowestSpo2: 89,
      vigorousIntensityMinutes: wave(i, 0, 45, 3),
      moderateIntensityMinutes: wave(i, 0, 70, 4),
      totalDistanceMeters: wave(i, 2000, 11000),
      floorsAscended: wave(i, 2, 20),
      sedentarySeconds: wave(i, 21600, 39600),
      avgWakingRespirationValue: 14.2,
      sleepScore: wave(i, 55, 92, 6),
      sleep_deepSleepSeconds: wave(i, 3600, 7200, 5),
      sleep_lightSleepSeconds: wave(i, 10800, 16200, 8),
      sleep_remSleepSeconds: wave(i, 3600, 6300, 6),
      sleep_awakeSleepSeconds: wave(i, 600, 2400, 4),
      sleep_avgSleepStress: 18.5,
      sleep_avgHeartRate: 55,
      overnightHrv: wave(i, 35, 78, 10),
      sleepBatteryCharge: wave(i, 20, 70),
      readinessScore: wave(i, 28, 94, 13),
    };
  });
  const activities = Array.from({ length: 365 }, (_, i) => ({
    name: i % 3 === 0 ? "Afternoon Ride" : "Morning Run",
    type: i % 3 === 0 ? "cycling" : "running",
    date: `${daysBack(date, i)} 07:30:00`,
    distance_km: 5 + (i % 9) * 1.37,
    duration_min: 28 + (i % 13) * 3.7,
    averageHR: 140 + (i % 15),
    maxHR: 170 + (i % 12),
    vO2MaxValue: 44 + (i % 8),
    aerobicTrainingEffect: (i % 50) / 10,
    calories: 300 + i,
    elevationGain: 20 + (i % 40),
    ...(i % 3 === 0 ? {} : { averageRunningCadenceInStepsPerMinute: 165 + (i % 10) }),
  }));
  const categories = ["navegador", "mensajeria", "redes sociales", "desarrollo", "entretenimiento", "juegos"];
  const apps = categories.map((category, i) => ({ name: `App ${i + 1}`, category, minutes: 120 - i * 15, formatted: `${120 - i * 15}m` }));
  const calendarDay = (offset) => {
    const dayDate = daysBack(date, -offset);
    const events = Array.from({ length: 10 }, (_, i) => ({
      id: `${dayDate}-${i}`,
      title: `Meeting ${i + 1}`,
      start: `${dayDate}T0${i % 10}:00:00Z`,
      end: `${dayDate}T0${i % 10}:30:00Z`,
      start_time: `0${i % 10}:00`,
      end_time: `0${i % 10}:30`,
      duration_min: 30,
      attendee_count: 3,
      kind: "meeting",
    }));
    return { date: dayDate, label: "Monday", events, free_slots: [], event_count: 10, busy_minutes: 300, load: "heavy" };
  };
  const stravaActivity = (i) => ({
    id: 1000 + i,
    name: "Morning Run",
    sport_type: "Run",
    start_date: `${daysBack(date, i)}T07:30:00Z`,
    start_date_local: `${daysBack(date, i)}T08:30:00`,
    distance_m: 8000 + i * 10,
    moving_time_s: 2400 + i * 5,
  });
  const totals = { count: 120, distance_m: 1_200_000, moving_time_s: 400_000, elevation_gain_m: 8000 };
  return {
    date,
    garmin: {
      daily_data: dailyData,
      recent_activities: activities,
      profile: {
        chronologicalAge: 36,
        fitnessAge: 31,
        vo2Max: 50,
        trainingStatusLabel: "Productive",
        trainingLoadLabel: "Optimal",
        racePredictions: { time5K: "23:48", time10K: "49:52", timeHalfMarathon: "1:51:05", timeMarathon: "3:58:40" },
        weightKg: 70,
        bodyFatPct: 18,
        bmi: 22.5,
        activeGoals: [{ type: "steps", target: 10000, current: 8123 }],
        personalRecords: [
          { type: "a", value: 230 },
          { type: "b", value: 400 },
          { type: "c", value: 1400 },
          { type: "d", value: 21097.5 },
        ],
        hydrationMl: 1800,
        hydrationGoalMl: 2500,
      },
    },
    screentime: {
      daily: Array.from({ length: 90 }, (_, i) => ({ date: daysBack(date, 89 - i), minutes: wave(i, 90, 480, 5) })),
      top_apps: apps,
      today_apps: apps,
      total_today_min: 312,
    },
    calendar: { today: calendarDay(0), next_days: Array.from({ length: 10 }, (_, i) => calendarDay(i + 1)), weekly_pattern: null },
    strava: {
      athlete: { id: 7 },
      recent_activities: Array.from({ length: 30 }, (_, i) => stravaActivity(i)),
      latest_activity: stravaActivity(0),
      weekly_summary: { since: daysBack(date, 7), activities: 5, distance_m: 42000, moving_time_s: 14000, elevation_gain_m: 300, by_sport: {} },
      stats: {
        recent_run_totals: totals,
        ytd_run_totals: totals,
        all_run_totals: totals,
        recent_ride_totals: null,
        ytd_ride_totals: null,
        all_ride_totals: null,
        biggest_ride_distance_m: null,
        biggest_climb_elevation_gain_m: null,
      },
      scopes: ["read"],
    },
  };
}

// In the page: the time from the latest dashboard reply's last byte to the first frame painted after
// the date line shows `expected`.
function paintedAfterReply(expected) {
  const painted = new Promise((resolve) => {
    const shown = () => document.querySelector(".hero-date-text")?.textContent === expected;
    const afterPaint = () => requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
    if (shown()) return afterPaint();
    const observer = new MutationObserver(() => {
      if (!shown()) return;
      observer.disconnect();
      afterPaint();
    });
    observer.observe(document.body, { childList: true, subtree: true, characterData: true });
  });
  return painted.then((paintedAt) => {
    const replies = performance.getEntriesByType("resource").filter((entry) => entry.name.includes("/api/dashboard"));
    return paintedAt - replies[replies.length - 1].responseEnd;
  });
}

const dateLine = (date) => {
  const day = new Date(`${date}T12:00:00`);
  const weekday = day.toLocaleDateString("en-GB", { weekday: "long" });
  const month = day.toLocaleDateString("en-GB", { month: "long" });
  return `${weekday}, ${month} ${day.getDate()}`.toUpperCase();
};

// CPU time used so far by the Chromium processes this script started (browser, renderer, GPU, network),
// in ms. Unlike wall-clock time it leaves out the wait for a core on a machine busy with other work.
function chromiumCpuMs() {
  const processes = readdirSync("/proc")
    .filter((name) => /^\d+$/.test(name))
    .flatMap((pid) => {
      try {
        const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
        const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
        const comm = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
        return [{ pid: Number(pid), parent: Number(fields[1]), comm, ticks: Number(fields[11]) + Number(fields[12]) }];
      } catch {
        return [];
      }
    });
  const ours = new Set([process.pid]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const entry of processes) {
      if (!ours.has(entry.pid) && ours.has(entry.parent)) {
        ours.add(entry.pid);
        grew = true;
      }
    }
  }
  const ticks = processes.filter((entry) => ours.has(entry.pid) && entry.comm.startsWith("chrom")).reduce((sum, entry) => sum + entry.ticks, 0);
  return ticks * 10; // USER_HZ is 100 on Linux
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const format = (ms) => `${ms.toFixed(1)} ms`;

await measureSignedIn({ webDir, label: "bench" }, async ({ page, origin }) => {
  await page.route("**/api/dashboard?**", async (route) => {
    const reply = await route.fetch();
    const date = new URL(route.request().url()).searchParams.get("date");
    await route.fulfill({ response: reply, body: JSON.stringify(yearSnapshot(date)) });
  });

  const today = key(new Date());
  await page.goto(`${origin}/today`);
  await page.locator(".hero-date-text").waitFor();
  const firstRender = await page.evaluate(paintedAfterReply, (await page.locator(".hero-date-text").textContent()) ?? "");

  const changes = [];
  const cpuBefore = chromiumCpuMs();
  for (let i = 1; i <= DATE_CHANGES; i += 1) {
    const date = daysBack(today, i);
    const measured = page.evaluate(paintedAfterReply, dateLine(date));
    await page.getByLabel("Select date").fill(date);
    changes.push(await measured);
  }
  const cpuPerChange = (chromiumCpuMs() - cpuBefore) / DATE_CHANGES;
  const bytes = JSON.stringify(yearSnapshot(today)).length;
  console.log(`Today page, snapshot of 365 days, 365 activities, 90 Screen Time days (${(bytes / 1024).toFixed(0)} KiB JSON)`);
  console.log(`  first load: reply to painted page  ${format(firstRender)}`);
  const spread = (values) => `median ${format(median(values))}, best ${format(Math.min(...values))}, worst ${format(Math.max(...values))}`;
  console.log(`  date change (${DATE_CHANGES}x): reply to painted page  ${spread(changes)}`);
  console.log(`    Chromium CPU time per date change (request, reply, render and paint): ${format(cpuPerChange)}`);
});
