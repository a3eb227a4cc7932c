// Inside the real desktop host a class's page, a teacher's page and a report card count their
// figures from the mirror for that record alone, and they are the figures the backend's own records
// give.
import assert from 'node:assert/strict'
import { test } from 'node:test'
import { detailFigures, SHOWN_FIGURES } from '../support/detail-figures.ts'
import { atPath, hasText, signInThroughForm, waitFor } from '../support/desktop-page.ts'
import { demoSchoolDesktop } from '../support/demo-desktop.ts'
import { newSession, type Session } from '../support/webdriver.ts'

const app = demoSchoolDesktop('demo-pass-3382')

/** Opens `path` as a link would and waits until its cards hold `figures`; fails with what they held. */
async function cardsShow(session: Session, path: string, figures: Record<string, string>) {
  await session.execute("history.pushState({}, '', arguments[0]); dispatchEvent(new PopStateEvent('popstate'))", path)
  await atPath(session, path)
  await waitFor(
    session,
    `const shown = (() => { ${SHOWN_FIGURES} })(); const expected = arguments[0];
     return Object.entries(expected).every(([label, value]) => shown[label] === value)`,
    `the figures of ${path}`,
    90_000,
    figures,
  ).catch(async (error: Error) => {
    const shown = await session.execute<Record<string, string>>(SHOWN_FIGURES)
    assert.deepEqual(
      Object.fromEntries(Object.keys(figures).map((label) => [label, shown[label]])),
      figures,
      error.message,
    )
  })
}

test(
  "a class's, a teacher's and a report card's figures come from the mirror as the records give them",
  {
    timeout: 300_000,
  },
  async () => {
    const admin = app.web.demoAccounts.find((account) => account.role === 'admin')!
    const expected = detailFigures(app.web.dataDir)
    assert.notEqual(expected.classCards.Attendance, '—')
    const session = await newSession(app.driver, app.home.launcher)
    try {
      await signInThroughForm(session, admin.email, admin.password)
      await atPath(session, '/dashboard', 60_000)
      await cardsShow(session, `/classes/${expected.classId}`, expected.classCards)
      await cardsShow(session, `/teachers/${expected.teacherId}`, expected.teacherCards)
      await hasText(session, expected.teacherSummary)
      await cardsShow(session, `/report-cards/${expected.studentId}`, { Attendance: expected.cardAttendance.rate })
      await hasText(session, expected.cardAttendance.days)
    } finally {
      await session.close()
    }
  },
)
