// The staff form's only check of a trash reason; every other rule is the core's.
export const REASON_MIN = 3;
export const REASON_MAX = 200;

// "" when the trimmed reason may be sent. Lengths are counted in UTF-16 code units, as typed.
export function trashReasonProblem(trimmed: string): string {
  return trimmed.length < REASON_MIN || trimmed.length > REASON_MAX
    ? `Enter a reason of ${REASON_MIN} to ${REASON_MAX} characters.`
    : "";
}
