// What the Sales screen keeps while it is shown, how each control changes it, and which requests
// follow from it. Pure, so that the rules that decide what is asked for (the offset going back to
// the first page with every change of the filter or the tab, the graph's bucket falling back to
// the period's default) hold without a browser.
import {
  allowedBuckets,
  checkSalesRange,
  defaultBucket,
  presetRange,
  type SalesPeriod,
  type SalesPreset,
  type SeriesBucket,
} from "../shell/format/sales-periods";
import { joinWallClock, wallClockDate, wallClockTime } from "../shell/format/shop-time";
import { SALES_PAGE_SIZE, type SalesFilter } from "./insights-client";

export type PeriodChoice = SalesPreset | "custom";
export type SalesTab = "orders" | "transactions";

export const PERIOD_CHOICES: ReadonlyArray<[PeriodChoice, string]> = [
  ["today", "Today"],
  ["yesterday", "Yesterday"],
  ["last7", "Last 7 days"],
  ["month", "This month"],
  ["custom", "Custom"],
];

// "credit" is a method of older orders only; nobody filters by it.
export const FILTER_METHODS = ["cash", "upi", "card", "bank_transfer", "other"] as const;

export interface RangeFields {
  fromDate: string;
  fromTime: string;
  toDate: string;
  toTime: string;
}

export interface SalesScreenState {
  preset: PeriodChoice;
  range: RangeFields;
  // In the order in which they were switched on.
  methods: string[];
  // "" for all staff.
  staffId: string;
  typedSearch: string;
  search: string;
  discountedOnly: boolean;
  // The user's choice stays stored when the period no longer offers it, so that narrowing the
  // period again brings it back.
  chosenBucket: SeriesBucket | null;
  tab: SalesTab;
  offset: number;
  reload: number;
}

export type SalesAction =
  | { type: "preset"; preset: PeriodChoice; now: Date | number }
  | { type: "range"; field: keyof RangeFields; value: string }
  | { type: "method"; method: string }
  | { type: "staff"; staffId: string }
  | { type: "typeSearch"; text: string }
  | { type: "applySearch" }
  | { type: "discountedOnly"; on: boolean }
  | { type: "bucket"; bucket: SeriesBucket }
  | { type: "tab"; tab: SalesTab }
  | { type: "page"; offset: number }
  | { type: "refresh"; now: Date | number };

const PRESETS = new Set<string>(PERIOD_CHOICES.map(([id]) => id).filter((id) => id !== "custom"));

function isPreset(value: string | undefined): value is SalesPreset {
  return value !== undefined && PRESETS.has(value);
}

function presetFields(preset: SalesPreset, now: Date | number): RangeFields {
  const range = presetRange(preset, now);
  return {
    fromDate: wallClockDate(range.from),
    fromTime: wallClockTime(range.from),
    toDate: wallClockDate(range.to),
    toTime: wallClockTime(range.to),
  };
}

// Another screen may ask for any preset and tab; what this screen does not know starts as today's
// orders.
export function initialSalesState(
  view: { preset: string; tab: string } | null,
  now: Date | number,
): SalesScreenState {
  const preset = isPreset(view?.preset) ? view.preset : "today";
  return {
    preset,
    range: presetFields(preset, now),
    methods: [],
    staffId: "",
    typedSearch: "",
    search: "",
    discountedOnly: false,
    chosenBucket: null,
    tab: view?.tab === "transactions" ? "transactions" : "orders",
    offset: 0,
    reload: 0,
  };
}

function change(state: SalesScreenState, action: SalesAction): SalesScreenState {
  switch (action.type) {
    case "preset":
      return {
        ...state,
        preset: action.preset,
        range: isPreset(action.preset) ? presetFields(action.preset, action.now) : state.range,
      };
    case "range":
      return { ...state, range: { ...state.range, [action.field]: action.value } };
    case "method":
      return {
        ...state,
        methods: state.methods.includes(action.method)
          ? state.methods.filter((method) => method !== action.method)
          : [...state.methods, action.method],
      };
    case "staff":
      return { ...state, staffId: action.staffId };
    case "typeSearch":
      return { ...state, typedSearch: action.text };
    case "applySearch":
      return { ...state, search: state.typedSearch.trim() };
    case "discountedOnly":
      return { ...state, discountedOnly: action.on };
    case "bucket":
      return { ...state, chosenBucket: action.bucket };
    case "tab":
      return { ...state, tab: action.tab };
    case "page":
      return { ...state, offset: action.offset };
    case "refresh":
      return {
        ...state,
        range: isPreset(state.preset) ? presetFields(state.preset, action.now) : state.range,
        reload: state.reload + 1,
      };
  }
}

// What decides which rows the table holds: when any of it changes, the page already shown belongs
// to another list, so the table starts again at its first page.
function tableKey(state: SalesScreenState): string {
  return JSON.stringify([
    state.preset,
    state.range,
    state.methods,
    state.staffId,
    state.search,
    state.discountedOnly,
    state.tab,
  ]);
}

export function salesScreenReducer(state: SalesScreenState, action: SalesAction): SalesScreenState {
  const next = change(state, action);
  // Refresh keeps the page the user is on, even when it moves "Today" to a new shop day.
  if (action.type === "refresh" || action.type === "page") return next;
  return tableKey(next) === tableKey(state) ? next : { ...next, offset: 0 };
}

export function salesPeriod(state: SalesScreenState): SalesPeriod {
  const { fromDate, fromTime, toDate, toTime } = state.range;
  return { from: joinWallClock(fromDate, fromTime), to: joinWallClock(toDate, toTime) };
}

export function periodProblem(state: SalesScreenState): string | undefined {
  return checkSalesRange(salesPeriod(state));
}

// Every key but the staff member and the search is always sent, in the order the commands declare
// them.
export function salesFilter(state: SalesScreenState): SalesFilter {
  const period = salesPeriod(state);
  return {
    from: period.from,
    to: period.to,
    paymentMethods: [...state.methods],
    statuses: [],
    ...(state.staffId !== "" ? { staffId: state.staffId } : {}),
    ...(state.search !== "" ? { search: state.search } : {}),
    discountedOnly: state.discountedOnly,
    includeCancelled: false,
  };
}

export function offeredBuckets(state: SalesScreenState): SeriesBucket[] {
  return allowedBuckets(salesPeriod(state));
}

export function bucketUsed(state: SalesScreenState): SeriesBucket {
  const offered = offeredBuckets(state);
  return state.chosenBucket !== null && offered.includes(state.chosenBucket)
    ? state.chosenBucket
    : defaultBucket(salesPeriod(state));
}

// The requests the state calls for, or null while the period has a problem. Each carries a key
// that changes exactly when the request would differ, so a reply can be matched to the newest one.
export interface FiguresRequest {
  key: string;
  filter: SalesFilter;
  bucket: SeriesBucket;
}

export interface TableRequest {
  key: string;
  tab: SalesTab;
  filter: SalesFilter;
  offset: number;
  limit: number;
}

export function figuresRequest(state: SalesScreenState): FiguresRequest | null {
  if (periodProblem(state) !== undefined) return null;
  const filter = salesFilter(state);
  const bucket = bucketUsed(state);
  return { key: JSON.stringify([filter, bucket, state.reload]), filter, bucket };
}

export function tableRequest(state: SalesScreenState): TableRequest | null {
  if (periodProblem(state) !== undefined) return null;
  const filter = salesFilter(state);
  const { tab, offset } = state;
  return {
    key: JSON.stringify([filter, tab, offset, state.reload]),
    tab,
    filter,
    offset,
    limit: SALES_PAGE_SIZE,
  };
}

export interface PagerState {
  text: string;
  previous: number | null;
  next: number | null;
}

export function pagerState(offset: number, total: number): PagerState {
  const last = Math.min(offset + SALES_PAGE_SIZE, total);
  return {
    text: `Showing ${offset + 1} to ${last} of ${total}`,
    previous: offset === 0 ? null : Math.max(0, offset - SALES_PAGE_SIZE),
    next: offset + SALES_PAGE_SIZE >= total ? null : offset + SALES_PAGE_SIZE,
  };
}
