// Benchmark of the desktop sync through the real desktop host: the data layer's sync code runs in
// the host's page and writes the mirror through the shell's SQL service, against the local
// backend's large demonstration school. Not a test.
//   npm run bench:sync:host        (TALVO_BENCH_SCHOOL=regular for the small school)
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { MIRRORED_TABLES } from "../mirror-schema.ts";
import { backendBinary, startLocalBackend } from "../testing/local-backend.ts";
import { makeDesktopHome } from "../../../e2e/support/desktop-app.ts";
import { newSession, startWebKitWebDriver } from "../../../e2e/support/webdriver.ts";
import { startXvfb } from "../../../e2e/support/xvfb.ts";

const PASSWORD = "benchmark password 1";
const large = (process.env.TALVO_BENCH_SCHOOL ?? "large") === "large";
const bundle = readFileSync(resolve(import.meta.dirname, "../../../build/sync-bench/host-entry.js"), "utf8");

type Outcome = { ok: true; result: { firstMs: number; resyncMs: number; readMs: number; matched: number } } | { ok: false; error: string };

const backend = await startLocalBackend(["--client-origin", "talvo://localhost"]);
const display = await startXvfb();
const home = await makeDesktopHome(display.name);
const driver = await startWebKitWebDriver(home.env);
try {
  const output = execFileSync(backendBinary, ["demo", ...(large ? ["--large"] : []), "--data", backend.dataDir], {
    env: { ...process.env, TALVO_DEMO_PASSWORD: PASSWORD },
    maxBuffer: 64 * 1024 * 1024,
  });
  const demo = JSON.parse(output.toString()) as { school_id: string; accounts: { role: string; email: string }[] };
  const admin = demo.accounts.find((account) => account.role === "admin");
  if (!admin) throw new Error("the demonstration school has no administrator");
  let rows = 0;
  for (const kind of MIRRORED_TABLES) {
    const [count] = backend.query(`SELECT count(*) AS n FROM "${kind}" WHERE ${kind === "schools" ? "id" : "school_id"} = ?`, demo.school_id);
    rows += Number(count?.n ?? 0);
  }
  const [busiest] = backend.query(
    "SELECT class_id, date, count(*) AS n FROM attendance WHERE school_id = ? GROUP BY class_id, date ORDER BY n DESC LIMIT 1",
    demo.school_id,
  );
  const [attendance] = backend.query("SELECT count(*) AS n FROM attendance WHERE school_id = ?", demo.school_id);

  const session = await newSession(driver, home.launcher);
  try {
    await session.execute(bundle);
    await session.execute(
      `window.__talvoBenchOutcome = null;
       window.__talvoSyncBench(arguments[0]).then(
         (result) => { window.__talvoBenchOutcome = { ok: true, result }; },
         (error) => { window.__talvoBenchOutcome = { ok: false, error: String(error && error.message || error) }; });`,
      {
        url: backend.url,
        anonKey: backend.anonKey,
        email: admin.email,
        password: PASSWORD,
        schoolId: demo.school_id,
        classId: String(busiest?.class_id),
        date: String(busiest?.date),
      },
    );
    const rate = (ms: number) => Math.round((rows * 1000) / ms);
    let outcome: Outcome | null = null;
    let firstShown = false;
    while (!outcome) {
      await new Promise((done) => setTimeout(done, 2000));
      outcome = await session.execute<Outcome | null>("return window.__talvoBenchOutcome");
      const firstMs = await session.execute<number | null>("return window.__talvoBenchFirstMs ?? null");
      if (firstMs !== null && !firstShown) {
        firstShown = true;
        console.log(`first sync into an empty mirror (through the host): ${rows} rows in ${firstMs.toFixed(0)} ms (${rate(firstMs)} rows/s)`);
      }
    }
    if (!outcome.ok) throw new Error(outcome.error);
    const { resyncMs, readMs, matched } = outcome.result;
    console.log(`unchanged re-sync (through the host): ${rows} rows in ${resyncMs.toFixed(0)} ms (${rate(resyncMs)} rows/s)`);
    console.log(`filtered mirror read (one class, one day): ${matched} of ${Number(attendance?.n)} attendance rows in ${readMs.toFixed(1)} ms`);
  } finally {
    await session.close();
  }
} finally {
  await driver.stop();
  await display.stop();
  await home.remove();
  await backend.close();
}
