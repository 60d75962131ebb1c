export interface OrderSummary {
  id: string;
  orderNumber: string;
  customerName: string;
  customerPhone: string;
  status: string;
  receivedAt: string;
  promisedAt: string | null;
  totalMinor: number;
  paidMinor: number;
  balanceMinor: number;
  pieceCount: number;
  paymentStatus: string;
  overdue: boolean;
  untaggedCount: number;
  matchReason: string | null;
  itemsText: string;
  handedOverCount: number;
}

export interface OrderQueueCounts {
  ready: number;
  balanceDue: number;
  overdue: number;
  inProcess: number;
  today: number;
  all: number;
  balanceDueMinor: number;
  open: number;
  collected: number;
}

export interface TrashRequest {
  orderId: string;
  orderNumber: string;
  customerName: string;
  totalMinor: number;
  reason: string;
  requestedAt: string;
  requestedBy: string;
}

export interface TrashedOrder {
  orderId: string;
  orderNumber: string;
  customerName: string;
  customerPhone: string;
  status: string;
  totalMinor: number;
  receivedAt: string;
  trashedAt: string;
  trashedBy: string;
  reason: string;
}
