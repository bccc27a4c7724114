// Label and value pairs under a panel, as a description list; nothing at all when there are none.
export function LabelledValues({ entries, className }: { entries: ReadonlyArray<[string, string]>; className: string }) {
  if (entries.length === 0) return null;
  return (
    <dl className={className}>
      {entries.map(([label, value]) => (
        <div key={label}>
          <dt className="today-small-caps">{label}</dt>
          <dd>{value}</dd>
        </div>
      ))}
    </dl>
  );
}
