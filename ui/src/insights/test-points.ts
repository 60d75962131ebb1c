// Report records for the insight tests.
import type { SalesSeriesPoint, SalesSummary } from "./records";

// A summary of nothing sold, with the figures given.
export function summaryOf(figures: Partial<SalesSummary> = {}): SalesSummary {
  return {
    orders: 0,
    pieces: 0,
    grossMinor: 0,
    discountMinor: 0,
    netBilledMinor: 0,
    collectedMinor: 0,
    refundedMinor: 0,
    advanceCollectedMinor: 0,
    balanceCollectedMinor: 0,
    advanceRefundedMinor: 0,
    balanceRefundedMinor: 0,
    averageOrderMinor: 0,
    netCollectedMinor: 0,
    cancelledCount: 0,
    cancelledMinor: 0,
    expensesMinor: 0,
    profitMinor: 0,
    byMethod: [],
    byStatus: [],
    byStaff: [],
    byService: [],
    ...figures,
  };
}

// One order of the bucket, all its money in the balance.

export function seriesPoint(
  bucket: string,
  netBilledMinor: number,
  collectedMinor = 0,
  refundedMinor = 0,
): SalesSeriesPoint {
  return {
    bucket,
    orders: 1,
    pieces: 1,
    grossMinor: netBilledMinor,
    discountMinor: 0,
    netBilledMinor,
    collectedMinor,
    refundedMinor,
    advanceCollectedMinor: 0,
    balanceCollectedMinor: collectedMinor,
    advanceRefundedMinor: 0,
    balanceRefundedMinor: refundedMinor,
  };
}
