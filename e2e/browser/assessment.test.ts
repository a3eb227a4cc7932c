// Registers and marks in real Chromium against the demonstration school, as an administrator
// meets them: today's register marked all present with two absences and saved (the rows reach
// the backend once each, stamped with the current term), then a gradebook assessment's marks
// with one out-of-range score refused, one cleared score removed, the ranking and the CSV.
import { after, before, describe, it } from "node:test";
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { DatabaseSync } from "node:sqlite";
import { join } from "node:path";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { launchChromium } from "../support/chromium.ts";
import { startWebDeployment, type WebDeployment } from "../support/web-deployment.ts";

const DEMO_PASSWORD = "demo-pass-4821";

const localToday = () => {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
};

describe("attendance and marks in Chromium", { timeout: 600_000 }, () => {
  let web: WebDeployment;
  let browser: Browser;
  let context: BrowserContext;
  let page: Page;
  let db: DatabaseSync;

  const query = <T>(sql: string, ...values: string[]) => db.prepare(sql).all(...values) as T[];

  before(async () => {
    web = await startWebDeployment({ demoPassword: DEMO_PASSWORD });
    db = new DatabaseSync(join(web.dataDir, "talvo.db"));
    browser = await launchChromium();
    context = await browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true });
    await context.addCookies([{ name: "talvo_consent", value: "essential", url: web.url }]);
    page = await context.newPage();
    const admin = web.demoAccounts.find((a) => a.role === "admin")!;
    await page.goto(`${web.url}/auth`);
    await page.fill("#auth-email", admin.email);
    await page.fill("#auth-password", DEMO_PASSWORD);
    await page.getByRole("button", { name: "Sign In", exact: true }).click();
    await page.waitForURL(`${web.url}/dashboard`);
  });

  after(async () => {
    db?.close();
    await context?.close();
    await browser?.close();
    await web?.stop();
  });

  it("takes today's register: all present, two absent, saved once per student with the current term", async () => {
    await page.goto(`${web.url}/attendance`);
    const register = page.getByRole("list", { name: "Register" });
    await register.locator("li").first().waitFor();
    const classId = query<{ id: string }>("SELECT id FROM classes ORDER BY name LIMIT 1")[0]!.id;
    const before = query<{ id: string }>("SELECT id FROM attendance WHERE class_id = ? AND date = ?", classId, localToday());

    await page.getByRole("button", { name: "Mark all present" }).click();
    const rows = register.locator("li");
    await rows.nth(0).getByRole("button", { name: "Absent" }).click();
    await rows.nth(1).getByRole("button", { name: "Absent" }).click();
    await page.getByText("Unsaved changes").waitFor();
    await page.getByText("10/10").waitFor();
    await page.getByRole("button", { name: "Save register" }).click();
    await page.getByText("Attendance saved").waitFor();
    await page.getByText("Unsaved changes").waitFor({ state: "detached" });

    const term = query<{ id: string }>("SELECT id FROM terms WHERE is_current = 1")[0]!.id;
    const saved = query<{ id: string; status: string; term_id: string }>(
      "SELECT id, status, term_id FROM attendance WHERE class_id = ? AND date = ? ORDER BY id",
      classId,
      localToday(),
    );
    assert.equal(saved.length, 10);
    assert.deepEqual(
      saved.map((r) => r.status).sort(),
      [...Array(8).fill("present"), "absent", "absent"].sort(),
    );
    assert.ok(saved.every((r) => r.term_id === term));
    // A register already stored for the day is updated in place.
    if (before.length) assert.deepEqual(saved.map((r) => r.id), before.map((r) => r.id).sort());
  });

  it("refuses an out-of-range mark, removes a cleared one, ranks the class and exports the CSV", async () => {
    await page.goto(`${web.url}/gradebook`);
    await page.getByText("Marks for Class test").waitFor();
    const fields = page.locator('input[type="number"][max="20"]');
    await fields.first().waitFor();
    const first = (await fields.nth(0).getAttribute("aria-label"))!;
    const second = (await fields.nth(1).getAttribute("aria-label"))!;
    // The page opens on the first class subject as the backend lists them, and its first assessment.
    const link = query<{ id: string }>("SELECT id FROM class_subjects ORDER BY rowid LIMIT 1")[0]!.id;
    const markOf = (name: string) =>
      query<{ score: number | null }>(
        `SELECT m.score FROM marks m JOIN students s ON s.id = m.student_id JOIN assessments a ON a.id = m.assessment_id
          WHERE s.first_name || ' ' || s.last_name = ? AND a.name = 'Class test' AND a.class_subject_id = ?`,
        name,
        link,
      );
    const secondBefore = markOf(second);

    await page.getByLabel(first, { exact: true }).fill("25");
    await page.getByRole("button", { name: "Save marks" }).click();
    await page.getByText("Enter a score from 0 to 20").waitFor();
    assert.notEqual(markOf(first)[0]?.score, 25);

    await page.getByLabel(first, { exact: true }).fill("19.5");
    await page.getByLabel(second, { exact: true }).fill("");
    await page.getByText("Unsaved changes").waitFor();
    await page.getByRole("button", { name: "Save marks" }).click();
    await page.getByText("Marks saved").waitFor();
    assert.ok(secondBefore[0]?.score !== null, "the cleared student had a stored mark");
    await page.waitForFunction(() => !document.body.innerText.includes("Unsaved changes"));
    assert.deepEqual(markOf(first).map((m) => m.score), [19.5]);
    assert.deepEqual(markOf(second).map((m) => m.score), [null]);

    await page.getByText("Top of class").waitFor();
    const ranking = await page.getByRole("list", { name: "Subject ranking" }).innerText();
    assert.match(ranking, /^1\s/m);

    const [download] = await Promise.all([
      page.waitForEvent("download"),
      page.getByRole("button", { name: "Export CSV" }).click(),
    ]);
    assert.match(download.suggestedFilename(), /^gradebook-form-1a-[a-z-]+-\d{4}-\d{2}-\d{2}\.csv$/);
    const csv = await readFile((await download.path())!, "utf8");
    const [header, top] = csv.split("\n");
    assert.equal(header, "Position,Student,Class test /20,Mid-term exam /50,Average %");
    assert.match(top!, /^1,/);
    assert.ok(csv.includes(`${first},19.5,`));
  });
});
