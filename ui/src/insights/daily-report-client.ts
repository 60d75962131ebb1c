// The daily report's commands and its column headings (the same words as the CSV file's header).
import { callCounter } from "../shell/counter-client";
import type { DailyReport, DailyReportExport } from "./records";

export const DAILY_REPORT_COLUMNS = [
  "Shop date",
  "Bill number",
  "Billed today",
  "Cash received",
  "UPI received",
  "Other received",
  "Refunds",
  "Net received",
] as const;

// The rows the screen draws; the CSV file holds them all.
export const DAILY_REPORT_DISPLAY_LIMIT = 200;

export const dailyReport = () => callCounter<DailyReport>("counter_daily_report");

// Null when the save dialog was cancelled and nothing was written.
export const exportDailyReportCsv = () =>
  callCounter<DailyReportExport | null>("counter_export_daily_report_csv");
