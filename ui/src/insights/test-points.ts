// Series points for the chart tests: one order, all its money in the balance.
import type { SalesSeriesPoint } from "./records";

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
