/*
 * Turns order lines or quote lines into JSON objects, one per line in input order; both public
 * overloads share one template, so the two kinds of line are summarised the same way.
 */
#include "orders/line_summaries.h"

namespace tavoline::orders {
namespace {

// Works for any Line type with garment, quantity, service and unit_price_minor members; line
// totals, ids and piece counts are left out.
template <class Line>
std::vector<wire::Json> summaries_of(const std::vector<Line>& lines) {
    std::vector<wire::Json> summaries;
    summaries.reserve(lines.size());
    for (const auto& line : lines) {
        wire::Json summary = wire::Json::object();
        summary["garment"] = line.garment;
        summary["quantity"] = line.quantity;
        summary["service"] = line.service;
        summary["unitPriceMinor"] = line.unit_price_minor;
        summaries.push_back(std::move(summary));
    }
    return summaries;
}

}  // namespace

std::vector<wire::Json> line_summaries(const std::vector<OrderLine>& lines) {
    return summaries_of(lines);
}

std::vector<wire::Json> line_summaries(const std::vector<QuoteLine>& lines) {
    return summaries_of(lines);
}

}  // namespace tavoline::orders
