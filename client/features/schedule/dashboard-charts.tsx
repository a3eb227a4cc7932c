import { useMemo } from 'react'
import { useTranslation } from 'react-i18next'
import { Bar, BarChart, Cell, Pie, PieChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from 'recharts'
import type { CSSProperties } from 'react'
import { paintsWithoutGpu } from '../../theme/paint'
import { ChartCard } from './chart-card'
import { classLoadByTeacher, classesPerDay, slotsInRange, studentsByGrade } from './chart-folds'
import { useInterfaceLanguage } from './interface-language'
import { buildScheduleRange, scheduleRangeLabel, type ScheduleMode } from './schedule-range'
import type { SchedulePeriod } from './schedule-hooks'

export const chartPalette = [
  'var(--primary)',
  'var(--sky)',
  'var(--gold)',
  'var(--navy)',
  'oklch(0.65 0.16 200)',
  'oklch(0.62 0.18 300)',
] as const

export const chartTooltipStyle: CSSProperties = {
  borderRadius: '0.75rem',
  border: '1px solid var(--border)',
  background: 'var(--popover)',
  color: 'var(--popover-foreground)',
  fontSize: '0.75rem',
  boxShadow: 'var(--shadow-card)',
}

const AXIS_TICK = { fontSize: 11, fill: 'var(--muted-foreground)' }
// With this chart library the axis labels keep their room only without a negative left margin.
const BAR_MARGIN = { top: 8, right: 8, bottom: 0, left: 0 }
const CURSOR = { fill: 'var(--accent)', opacity: 0.4 }
// Growing bars and sectors redraw each chart every frame for a second and a half: on a large
// school's pie of a hundred teachers, painted without a GPU, that held back the page's data.
const animated = !paintsWithoutGpu()

function CountBars({
  data,
  colour,
  maxBarSize,
  series,
}: {
  data: { name: string; value: number }[]
  colour: string
  maxBarSize: number
  series: string
}) {
  return (
    <ResponsiveContainer width="100%" height="100%">
      <BarChart data={data} margin={BAR_MARGIN}>
        <XAxis dataKey="name" tickLine={false} axisLine={false} tick={AXIS_TICK} />
        <YAxis allowDecimals={false} tickLine={false} axisLine={false} tick={AXIS_TICK} width={34} />
        <Tooltip contentStyle={chartTooltipStyle} cursor={CURSOR} />
        <Bar
          dataKey="value"
          name={series}
          fill={colour}
          maxBarSize={maxBarSize}
          radius={[6, 6, 0, 0]}
          isAnimationActive={animated}
        />
      </BarChart>
    </ResponsiveContainer>
  )
}

export interface DashboardChartsProps {
  anchor: Date
  mode: ScheduleMode
  /** The students counted by stored grade. */
  gradeCounts: readonly { grade_level: string | null; count: number }[] | undefined
  slots: readonly SchedulePeriod[] | undefined
}

/** Read by the section around it: this part loads later, and a read it began would fetch again. */
export function DashboardCharts({ anchor, mode, gradeCounts, slots }: DashboardChartsProps) {
  const { t } = useTranslation()
  const language = useInterfaceLanguage()

  const range = useMemo(() => buildScheduleRange(anchor, mode), [anchor, mode])
  const inRange = useMemo(() => slotsInRange(slots ?? [], range), [slots, range])
  const label = useMemo(() => scheduleRangeLabel(range, language), [range, language])
  const grades = useMemo(() => studentsByGrade(gradeCounts ?? [], t('dashboard.charts.ungraded')), [gradeCounts, t])
  const load = useMemo(() => classLoadByTeacher(inRange, t('dashboard.unassigned')), [inRange, t])
  const perDay = useMemo(
    () =>
      classesPerDay(inRange, range, (date) => date.toLocaleDateString(language, { weekday: 'short', day: 'numeric' })),
    [inRange, range, language],
  )

  return (
    <div className="grid gap-4 lg:grid-cols-3" data-testid="dashboard-charts">
      <ChartCard
        title={t('dashboard.charts.studentsByGrade')}
        hint={t('dashboard.charts.studentsByGradeHint')}
        empty={grades.length === 0}
      >
        <CountBars data={grades} colour="var(--primary)" maxBarSize={38} series={t('dashboard.charts.students')} />
      </ChartCard>
      <ChartCard
        title={t('dashboard.charts.byTeacher')}
        hint={`${t('dashboard.charts.byTeacherHint')} · ${label}`}
        empty={inRange.length === 0}
      >
        <ResponsiveContainer width="100%" height="100%">
          <PieChart>
            <Tooltip contentStyle={chartTooltipStyle} />
            <Pie
              data={load}
              dataKey="value"
              nameKey="name"
              innerRadius={46}
              outerRadius={78}
              paddingAngle={3}
              stroke="var(--card)"
              strokeWidth={2}
              isAnimationActive={animated}
            >
              {load.map((entry, i) => (
                <Cell key={`${entry.name}-${i}`} fill={chartPalette[i % chartPalette.length]} />
              ))}
            </Pie>
          </PieChart>
        </ResponsiveContainer>
      </ChartCard>
      <ChartCard
        title={t('dashboard.charts.weekLoad')}
        hint={`${t('dashboard.charts.weekLoadHint')} · ${label}`}
        empty={inRange.length === 0}
      >
        <CountBars data={perDay} colour="var(--sky)" maxBarSize={30} series={t('dashboard.charts.classes')} />
      </ChartCard>
    </div>
  )
}
