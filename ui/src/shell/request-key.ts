// Request keys let the core recognise a repeated submission; a retry must reuse the same key.
export function newRequestKey(): string {
  return crypto.randomUUID();
}
