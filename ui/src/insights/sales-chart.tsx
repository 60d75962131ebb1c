// The sales graph: billed money as bars with collected money as a line over them, a legend, and a
// table of the same figures for assistive technology.
import { formatInr } from "../shell/format/money";
import { bucketLabel, type SeriesBucket } from "../shell/format/sales-periods";
import { EmptyState } from "../shell/widgets/EmptyState";
import type { SalesSeriesPoint } from "./records";
import {
  AXIS_LABEL_Y,
  barTooltip,
  BASE_Y,
  chartGeometry,
  chartSummary,
  collectedOf,
  compactInr,
  GRID_LABEL_X,
  gridValues,
  highestValue,
  labelledIndexes,
  PLOT_LEFT,
  PLOT_RIGHT,
  scaleTop,
  tickText,
  VIEW_HEIGHT,
  VIEW_WIDTH,
} from "./sales-chart-model";

export const NO_SALES_TEXT = "No sales or payments in this period.";

const BAR = "fill-counter-chart-bar hover:fill-counter-chart-bar-hover";
const LINE = "fill-none stroke-counter-chart-line [stroke-width:2.5]";
const DOT = "fill-counter-surface stroke-counter-chart-line [stroke-width:2.5]";
const GRID = "stroke-counter-card-line";
const AXIS_TEXT = "fill-counter-quiet-ink text-[11px]";

export function SalesChart(props: {
  points: SalesSeriesPoint[];
  bucket: SeriesBucket;
  title: string;
}) {
  const { points, bucket, title } = props;
  const highest = highestValue(points);
  if (highest === 0) return <EmptyState message={NO_SALES_TEXT} />;

  const top = scaleTop(highest);
  const geometry = chartGeometry(points.length, top);
  const line = points
    .map((point, index) => `${geometry.centreX(index)},${geometry.y(collectedOf(point))}`)
    .join(" ");

  return (
    <figure className="m-0 grid gap-2">
      <svg
        role="img"
        aria-label={chartSummary(title, points, bucket)}
        viewBox={`0 0 ${VIEW_WIDTH} ${VIEW_HEIGHT}`}
        className="h-auto max-h-[300px] w-full"
      >
        {gridValues(top).map((value) => (
          <g key={value}>
            <line
              className={GRID}
              x1={PLOT_LEFT}
              x2={PLOT_RIGHT}
              y1={geometry.y(value)}
              y2={geometry.y(value)}
            />
            <text className={AXIS_TEXT} x={GRID_LABEL_X} y={geometry.y(value) + 4} textAnchor="end">
              {compactInr(value)}
            </text>
          </g>
        ))}
        {points.map((point, index) => {
          const barTop = geometry.y(point.netBilledMinor);
          return (
            <rect
              key={point.bucket}
              data-slot="chart-bar"
              className={BAR}
              x={geometry.centreX(index) - geometry.barWidth / 2}
              y={barTop}
              width={geometry.barWidth}
              height={BASE_Y - barTop}
              rx={3}
            >
              <title>{barTooltip(point, bucket)}</title>
            </rect>
          );
        })}
        <polyline data-slot="chart-line" className={LINE} points={line} />
        {points.map((point, index) => (
          <circle
            key={point.bucket}
            className={DOT}
            cx={geometry.centreX(index)}
            cy={geometry.y(collectedOf(point))}
            r={3}
          />
        ))}
        {labelledIndexes(points.length).map((index) => (
          <text
            key={points[index].bucket}
            className={AXIS_TEXT}
            x={geometry.centreX(index)}
            y={AXIS_LABEL_Y}
            textAnchor="middle"
          >
            {tickText(points[index], bucket)}
          </text>
        ))}
      </svg>
      <figcaption className="flex gap-4 text-xs text-counter-quiet-ink">
        <span className="inline-flex items-center gap-1.5">
          <span className="inline-block h-2.5 w-3 rounded-sm bg-counter-chart-bar" />
          Billed
        </span>
        <span className="inline-flex items-center gap-1.5">
          <span className="inline-block h-0.5 w-4 bg-counter-chart-line" />
          Collected
        </span>
      </figcaption>
      <table className="sr-only">
        <caption>{title}</caption>
        <thead>
          <tr>
            <th scope="col">Period</th>
            <th scope="col">Orders</th>
            <th scope="col">Billed</th>
            <th scope="col">Collected</th>
          </tr>
        </thead>
        <tbody>
          {points.map((point) => (
            <tr key={point.bucket}>
              <th scope="row">{bucketLabel(point.bucket, bucket)}</th>
              <td>{point.orders}</td>
              <td>{formatInr(point.netBilledMinor)}</td>
              <td>{formatInr(collectedOf(point))}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </figure>
  );
}
