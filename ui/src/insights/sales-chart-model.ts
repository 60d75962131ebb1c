// The arithmetic of the sales chart: its scale, where each bar, point and label sits, and what the
// chart says to assistive technology. Kept apart from the drawing so it can be checked by value.
import { formatInr } from "../shell/format/money";
import { axisLabel, bucketLabel, type SeriesBucket } from "../shell/format/sales-periods";
import type { SalesSeriesPoint } from "./records";

export const VIEW_WIDTH = 720;
export const VIEW_HEIGHT = 260;
const LEFT = 64;
const RIGHT = 16;
const TOP = 16;
const BOTTOM = 34;
export const PLOT_LEFT = LEFT;
export const PLOT_RIGHT = VIEW_WIDTH - RIGHT;
const PLOT_WIDTH = VIEW_WIDTH - LEFT - RIGHT;
const PLOT_HEIGHT = VIEW_HEIGHT - TOP - BOTTOM;
export const BASE_Y = TOP + PLOT_HEIGHT;
export const GRID_LABEL_X = 56;
export const AXIS_LABEL_Y = 248;
const WIDEST_BAR = 44;
const MOST_AXIS_LABELS = 8;

const UNITS: Record<SeriesBucket, string> = { hour: "hours", day: "days", month: "months" };

// Money taken in the bucket less money given back; negative when refunds outweigh payments.
export const collectedOf = (point: SalesSeriesPoint) => point.collectedMinor - point.refundedMinor;

// The tallest bar or point to fit; 0 when there is nothing above zero to draw.
export function highestValue(points: readonly SalesSeriesPoint[]): number {
  let highest = 0;
  for (const point of points) {
    highest = Math.max(highest, point.netBilledMinor, collectedOf(point));
  }
  return highest;
}

// The smallest 1, 2, 5 or 10 times a power of ten that is not below `highest` (above zero).
export function scaleTop(highest: number): number {
  let power = 10 ** Math.floor(Math.log10(highest));
  // The logarithm may land a hair off an exact power; the power must be at or below `highest`.
  if (power > highest) power /= 10;
  else if (power * 10 <= highest) power *= 10;
  const ratio = highest / power;
  if (ratio <= 1) return power;
  if (ratio <= 2) return 2 * power;
  if (ratio <= 5) return 5 * power;
  return 10 * power;
}

export interface ChartGeometry {
  slotWidth: number;
  barWidth: number;
  centreX: (index: number) => number;
  // The height of a value in paise; values below zero sit on the base line.
  y: (value: number) => number;
}

export function chartGeometry(count: number, top: number): ChartGeometry {
  const slotWidth = PLOT_WIDTH / count;
  return {
    slotWidth,
    barWidth: Math.min(0.62 * slotWidth, WIDEST_BAR),
    centreX: (index) => LEFT + slotWidth * (index + 0.5),
    y: (value) => TOP + PLOT_HEIGHT * (1 - Math.max(value, 0) / top),
  };
}

const compactRupees = new Intl.NumberFormat("en-IN", {
  notation: "compact",
  maximumFractionDigits: 1,
});

export const compactInr = (paise: number) => `₹${compactRupees.format(paise / 100)}`;

export const gridValues = (top: number) => [0, top / 2, top];

// The points that carry an axis label: the first and then every d-th, at most about eight.
export function labelledIndexes(count: number): number[] {
  const step = Math.max(1, Math.ceil(count / MOST_AXIS_LABELS));
  const indexes: number[] = [];
  for (let index = 0; index < count; index += step) indexes.push(index);
  return indexes;
}

export const barTooltip = (point: SalesSeriesPoint, bucket: SeriesBucket) =>
  `${bucketLabel(point.bucket, bucket)}: billed ${formatInr(point.netBilledMinor)}, collected ${formatInr(collectedOf(point))}`;

export const tickText = (point: SalesSeriesPoint, bucket: SeriesBucket) =>
  axisLabel(point.bucket, bucket);

// The chart in one sentence; expects at least one point.
export function chartSummary(
  title: string,
  points: readonly SalesSeriesPoint[],
  bucket: SeriesBucket,
): string {
  let billed = 0;
  let collected = 0;
  let highest = points[0];
  for (const point of points) {
    billed += point.netBilledMinor;
    collected += collectedOf(point);
    if (point.netBilledMinor > highest.netBilledMinor) highest = point;
  }
  return (
    `${title}. Billed ${formatInr(billed)} and collected ${formatInr(collected)} over ` +
    `${points.length} ${UNITS[bucket]}. Highest billing ${formatInr(highest.netBilledMinor)} on ` +
    `${bucketLabel(highest.bucket, bucket)}.`
  );
}
