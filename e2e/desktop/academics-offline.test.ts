// The academic structure's offline road in the real desktop host: a class created and a period
// placed in it while the backend is stopped live in the mirror at once and reach the backend at
// the next sync, through the same writes the classes and timetable pages make.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { after, before, test } from "node:test";
import { createSchoolAdmin, startLocalBackend, type LocalBackend, type SchoolAdmin } from "../../client/data/testing/local-backend.ts";
import { startDesktopRig, stopDesktopRig, type DesktopHome } from "../support/desktop-app.ts";
import { newSession, type Driver, type Session } from "../support/webdriver.ts";
import type { Display } from "../support/xvfb.ts";

const root = resolve(import.meta.dirname, "../..");
let backend: LocalBackend;
let school: SchoolAdmin;
let display: Display;
let home: DesktopHome;
let driver: Driver;
let session: Session;

before(async () => {
  execFileSync("npx", ["vite", "build", "--config", "client/data/bench/host-bundle.config.ts"], { cwd: root, stdio: "ignore" });
  backend = await startLocalBackend(["--client-origin", "talvo://localhost"]);
  school = await createSchoolAdmin(backend, "Offline Timetable School");
  ({ display, home, driver } = await startDesktopRig());
  session = await newSession(driver, home.launcher);
  await session.execute(readFileSync(resolve(root, "build/sync-bench/host-entry.js"), "utf8"));
});

after(async () => {
  await session?.close();
  await stopDesktopRig({ driver, display, home });
  await backend?.close();
});

async function inPage<T>(body: string, input: unknown = {}): Promise<T> {
  const outcome = await session.executeAsync<{ ok: boolean; value?: T; error?: string }>(
    `const [input, done] = arguments;
     const d = window.__talvoData;
     (async () => { ${body} })().then(
       (value) => done({ ok: true, value }),
       (error) => done({ ok: false, error: String((error && error.message) || error) }));`,
    input,
  );
  if (!outcome.ok) throw new Error(outcome.error);
  return outcome.value as T;
}

const sync = () =>
  inPage<{ pushed: number; conflicts: number; failed: number }>(
    `const result = await d.pushOutbox(window.__client);
     await d.pullAll(input.schoolId, undefined, window.__client);
     return result;`,
    { schoolId: school.schoolId },
  );

test("a class and its period made while the backend is down reach it at the next sync", async () => {
  await inPage(
    `const client = d.createClient(input.url, input.key, { auth: { persistSession: false, autoRefreshToken: false } });
     const { data, error } = await client.auth.signInWithPassword({ email: input.email, password: input.password });
     if (error) throw error;
     window.__client = client;
     d.bindLocalAccount(data.user.id);`,
    { url: backend.url, key: backend.anonKey, email: school.email, password: school.password },
  );
  await sync();

  await backend.stop();
  const ids = await inPage<{ classId: string; slotId: string }>(
    `const classId = await d.saveLocal("classes", { values: { school_id: input.schoolId, name: "Form 4", room: "Room 4",
       teacher_id: null, day_of_week: null, start_time: null, end_time: null } });
     const slotId = await d.saveLocal("timetable_slots", { values: { school_id: input.schoolId, class_id: classId,
       subject_id: null, teacher_id: null, term_id: null, day_of_week: 2, start_time: "10:00", end_time: "11:00", room: "Room 4" } });
     return { classId, slotId };`,
    { schoolId: school.schoolId },
  );
  const mirrored = await inPage<string[]>(`return (await d.localQuery("timetable_slots")).map((s) => s.class_id);`);
  assert.deepEqual(mirrored, [ids.classId]);
  await assert.rejects(sync());

  await backend.start();
  assert.deepEqual(await sync(), { pushed: 2, conflicts: 0, failed: 0 });
  const { data: slot } = await school.client.from("timetable_slots").select("day_of_week, start_time, room, classes(name)").eq("id", ids.slotId).single();
  assert.deepEqual(slot, { day_of_week: 2, start_time: "10:00:00", room: "Room 4", classes: { name: "Form 4" } });
});
