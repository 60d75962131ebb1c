// The one rupee formatter: money travels as integer paise and is divided only for display.
const inr = new Intl.NumberFormat("en-IN", {
  style: "currency",
  currency: "INR",
  minimumFractionDigits: 2,
  maximumFractionDigits: 2,
});

export function formatInr(paise: number): string {
  const rupees = paise / 100;
  // A computed -0 would otherwise show as "-₹0.00".
  return inr.format(rupees === 0 ? 0 : rupees);
}
