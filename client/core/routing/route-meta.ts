import en from '../../i18n/en.json'

export const APP_TITLE = 'Talvo Lumenfold — Connecting schools, empowering education'

/** How a route presents itself to search engines and link previews. */
export interface RouteMeta {
  title: string
  description: string
  /** `og:title` and `og:description` repeat the title and description. */
  openGraph: boolean
  /** Adds `og:type` "website" with this Twitter card. */
  card?: 'summary_large_image' | 'summary'
  noindex?: boolean
}

const LANDING_DESCRIPTION =
  'Talvo Lumenfold is a secure, cloud-based platform for schools, colleges and training institutions to manage admissions, academics, attendance, exams, finance, communication and reporting in one unified ecosystem.'

const publicPage = (title: string, description: string): RouteMeta => ({
  title,
  description,
  openGraph: true,
  card: 'summary_large_image',
})
const signupPage = (title: string, description: string): RouteMeta => ({
  title,
  description,
  openGraph: true,
  card: 'summary',
})
const page = (title: string, description: string): RouteMeta => ({ title, description, openGraph: true })
const plainPage = (title: string, description: string): RouteMeta => ({ title, description, openGraph: false })

/** Every public path, keyed as the route tree names it. */
export const PUBLIC_ROUTE_META = {
  '/': publicPage(APP_TITLE, LANDING_DESCRIPTION),
  '/about': publicPage(
    'About us — Talvo Lumenfold',
    'Talvo Lumenfold builds practical school management software for African schools: less paperwork, clearer records and better communication with families.',
  ),
  '/auth': page(
    'Sign in or register your school — Talvo Lumenfold',
    'Create an Talvo Lumenfold admin account for your school, or sign in to manage students, classes and teachers.',
  ),
  '/careers': publicPage(
    'Careers — Join the Talvo Lumenfold team',
    'Open roles at Talvo Lumenfold: engineering, design, customer success and growth. Help us bring modern school management to more classrooms.',
  ),
  '/contact': publicPage(
    'Contact — Talk to the Talvo Lumenfold team',
    `Questions about setting up your school on Talvo Lumenfold? Send us a message or reach us by email and phone from ${en.pages.contact.office}.`,
  ),
  '/cookies': publicPage(
    'Cookie Policy — Talvo Lumenfold',
    'How Talvo Lumenfold uses cookies and similar technologies to keep you signed in and remember your preferences.',
  ),
  '/download': publicPage(
    'Download for Windows — Talvo Lumenfold',
    "Get the Talvo Lumenfold desktop app for Windows — full offline access to attendance, marks, fees and enrollment, syncing automatically when you're back online.",
  ),
  '/features': publicPage(
    'Features — Talvo Lumenfold School Management',
    'Explore every Talvo Lumenfold module: student records, classes, teachers, attendance, gradebook, report cards, finance, portals and school branding.',
  ),
  '/for-schools': publicPage(
    'For schools — Talvo Lumenfold',
    'Built for nursery, primary, secondary and technical schools: fast setup, guided onboarding and everyday tools your staff will actually use.',
  ),
  '/parent-signup': signupPage(
    'Parent sign-up — Talvo Lumenfold',
    "Create your parent account with the invite code your school sent you and follow your child's progress.",
  ),
  '/platforms': publicPage(
    'Platforms — Talvo Lumenfold on mobile, desktop and web',
    'Use Talvo Lumenfold on Android, as a desktop app or straight from the browser. The same school workspace, everywhere your team works.',
  ),
  '/privacy': publicPage(
    'Privacy Policy — Talvo Lumenfold',
    'How Talvo Lumenfold collects, uses, stores and protects school, staff, student and guardian information.',
  ),
  '/reset-password': {
    ...page('Reset your password — Talvo Lumenfold', 'Choose a new password for your Talvo Lumenfold account.'),
    noindex: true,
  },
  '/security': publicPage(
    'Security — How Talvo Lumenfold protects your school data',
    'Encrypted connections, strict role-based access, private record isolation and audit-friendly document storage for your school.',
  ),
  '/student-signup': signupPage(
    'Student sign-up — Talvo Lumenfold',
    'Create your student account with the invite code your school gave you and follow your own attendance and results.',
  ),
  '/support': publicPage(
    'Support — Help with your Talvo Lumenfold workspace',
    'Get help setting up your school, inviting staff and families, recording payments and printing report cards.',
  ),
  '/teacher-signup': signupPage(
    'Teacher sign-up — Talvo Lumenfold',
    'Create your teacher account with the invite code your school gave you and manage your classes.',
  ),
  '/terms': publicPage(
    'Terms of Service — Talvo Lumenfold',
    "The terms that govern your school's use of the Talvo Lumenfold school management platform.",
  ),
  '/verify/$code': plainPage(
    'Verify a Talvo Lumenfold record',
    'Confirm a student identity card or report card was genuinely issued by a Talvo Lumenfold school.',
  ),
} satisfies Record<string, RouteMeta>

/** Every signed-in path, keyed by its URL path (its id adds the layout's name in front). */
export const SIGNED_IN_ROUTE_META = {
  '/announcements': page(
    'Announcements — Talvo Lumenfold',
    'Broadcast announcements to your whole school, a class, or a group.',
  ),
  '/attendance': page(
    'Attendance — Talvo Lumenfold',
    'Mark daily class attendance and track present, absent, late and excused rates.',
  ),
  '/audit-log': plainPage(
    'Audit log — Talvo Lumenfold',
    'A record of who changed student records, grades and billing, and when.',
  ),
  '/communication': page(
    'Communication — Talvo Lumenfold',
    'Publish announcements and manage the parent and guardian directory.',
  ),
  '/dashboard': page(
    'Dashboard — Talvo Lumenfold',
    "Overview of your school's students, classes and today's schedule.",
  ),
  '/duplicate-students': plainPage(
    'Duplicate students — Talvo Lumenfold',
    'Find and merge student records that were accidentally created twice.',
  ),
  '/fees': signupPage(
    'Outstanding fees — Talvo Lumenfold',
    'See every student with an unpaid balance this term, sorted by amount owed.',
  ),
  '/finance': page(
    'Fees & payments — Talvo Lumenfold',
    'Set fee structures, issue invoices, record payments and print receipts.',
  ),
  '/gradebook': page(
    'Gradebook — Talvo Lumenfold',
    'Record continuous assessment, tests and exam marks with automatic averages and ranking.',
  ),
  '/honour-roll': plainPage(
    'Honour roll — Talvo Lumenfold',
    'Top-performing students per class this term, ranked by overall average.',
  ),
  '/leads': page('Leads — Talvo Lumenfold', 'Newsletter sign-ups and demo requests captured from the public website.'),
  '/library': plainPage(
    'Digital library — Talvo Lumenfold',
    'Shared study materials, notes and resources for your school.',
  ),
  '/messages': page(
    'Messages — Talvo Lumenfold',
    "Message your child's teachers, or the parents of students in your class.",
  ),
  '/onboarding': page(
    'Complete your school profile — Talvo Lumenfold',
    'Add your school details, leadership, branding and authorisation document to finish setting up Talvo Lumenfold.',
  ),
  '/reports': page(
    'Report cards — Talvo Lumenfold',
    'Generate term report cards with subject averages, grades, ranking and attendance.',
  ),
  '/settings': page(
    'Academic settings — Talvo Lumenfold',
    "Manage academic years, terms and your school's own grading scale.",
  ),
  '/subjects': page(
    'Subjects — Talvo Lumenfold',
    'Define the subjects taught at your school, their coefficients, classes and teachers.',
  ),
  '/sync-conflicts': plainPage(
    'Sync conflicts — Talvo Lumenfold',
    'Offline edits that were overwritten by a newer change made elsewhere while this device was offline.',
  ),
  '/timetable': page(
    'Timetable — Talvo Lumenfold',
    'Build the weekly class timetable with automatic teacher, room and class clash detection.',
  ),
  '/classes/': page(
    'Classes — Talvo Lumenfold',
    'Every class at your school with its teacher, room and weekly schedule.',
  ),
  '/classes/$classId': page(
    'Class detail — Talvo Lumenfold',
    'Class schedule, assigned teacher and full student roster.',
  ),
  '/id-cards/$studentId': plainPage(
    'Student ID card — Talvo Lumenfold',
    'Printable student identity card with a scannable verification code.',
  ),
  '/receipts/$paymentId': signupPage(
    'Payment receipt — Talvo Lumenfold',
    'Printable school fee payment receipt with amount paid and remaining balance.',
  ),
  '/report-cards/$studentId': page(
    'Report card — Talvo Lumenfold',
    'Termly report card with subject results, class rank, attendance and remarks.',
  ),
  '/students/': page('Students — Talvo Lumenfold', 'Search, add and manage every student enrolled at your school.'),
  '/students/$studentId': page(
    'Student profile — Talvo Lumenfold',
    'Student contact details, guardian information and enrolled classes.',
  ),
  '/teachers/': page(
    'Teachers — Talvo Lumenfold',
    "Your school's teaching staff directory with workload, classes and contact details.",
  ),
  '/teachers/$teacherId': page(
    'Teacher profile — Talvo Lumenfold',
    'Teacher contact details, workload and the classes they are assigned to.',
  ),
} satisfies Record<string, RouteMeta>

export type PublicPath = keyof typeof PUBLIC_ROUTE_META
export type SignedInPath = keyof typeof SIGNED_IN_ROUTE_META
export type RoutePath = PublicPath | SignedInPath

export const ROUTE_META: Readonly<Record<RoutePath, RouteMeta>> = { ...PUBLIC_ROUTE_META, ...SIGNED_IN_ROUTE_META }

export type MetaEntry = { title: string } | { name: string; content: string } | { property: string; content: string }

/** The head entries a route declares; they replace the root route's entries of the same name. */
export function metaEntries(meta: RouteMeta): MetaEntry[] {
  const entries: MetaEntry[] = [{ title: meta.title }, { name: 'description', content: meta.description }]
  if (meta.openGraph) {
    entries.push(
      { property: 'og:title', content: meta.title },
      { property: 'og:description', content: meta.description },
    )
  }
  if (meta.card) {
    entries.push({ property: 'og:type', content: 'website' }, { name: 'twitter:card', content: meta.card })
  }
  if (meta.noindex) entries.push({ name: 'robots', content: 'noindex' })
  return entries
}

/** The `head` option of the route at `path`. */
export function routeHead(path: RoutePath): () => { meta: MetaEntry[] } {
  const meta = metaEntries(ROUTE_META[path])
  return () => ({ meta })
}
