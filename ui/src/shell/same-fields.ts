// Whether two flat records hold the same value in every field: a row drawn from the one needs no
// drawing again for the other, even when a reply brought it as a new object.
export function sameFields<T extends object>(before: T, after: T): boolean {
  if (before === after) return true;
  const fields = Object.keys(after) as (keyof T)[];
  return (
    fields.length === Object.keys(before).length &&
    fields.every((field) => before[field] === after[field])
  );
}

// Whether two lists hold the same records in the same order, field by field.
export function sameRows<T extends object>(before: readonly T[], after: readonly T[]): boolean {
  return (
    before.length === after.length && after.every((row, index) => sameFields(before[index], row))
  );
}
