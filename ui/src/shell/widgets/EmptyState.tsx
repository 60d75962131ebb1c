export function EmptyState(props: { message: string }) {
  return (
    <p data-slot="empty-state" className="m-0 py-7 text-center text-counter-quiet-ink">
      {props.message}
    </p>
  );
}
