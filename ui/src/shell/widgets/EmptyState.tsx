export function EmptyState(props: { message: string }) {
  return <p className="counter-empty-state">{props.message}</p>;
}
