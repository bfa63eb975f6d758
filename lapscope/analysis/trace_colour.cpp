#include "lapscope/analysis/trace_colour.h"

#include <algorithm>

#include "lapscope/data/store/telemetry_store.h"

namespace lapscope {

namespace {

bool in_table(int block)
{
    return block >= 1 && block <= TelemetryStore::max_blocks;
}

// Extra `index` of the block, or of its parent when negative; 0 for a parent outside the table.
double own_or_parent_extra(const TelemetryStore& store, int block, int index)
{
    const double own = store.block_extra[block][index];
    if (own >= 0)
        return own;
    const int parent = store.block_parent[block];
    return in_table(parent) ? store.block_extra[parent][index] : 0;
}

}  // namespace

bool block_shown(const TelemetryStore& store, int block)
{
    return in_table(block) && own_or_parent_extra(store, block, 0) != 0;
}

bool block_drawn(const TelemetryStore& store, int block)
{
    return block_shown(store, block) && store.block_type[block] != block_outing;
}

Colour trace_colour(TelemetryStore& store, int block)
{
    if (!in_table(block))
        return unset_trace_colour;
    const double value = own_or_parent_extra(store, block, 1);
    if (value == 0) {
        store.block_extra[block][1] = unset_trace_colour;
        return unset_trace_colour;
    }
    // A negative parent colour or one beyond 24 bits is no colour a writer stores.
    return value > 0 ? static_cast<Colour>(std::min(value, double(rgb(255, 255, 255)))) : 0;
}

bool is_reference_trace(const TelemetryStore& store, int block)
{
    if (store.reference_lap == 0 || !in_table(block))
        return false;
    return block == store.reference_lap ||
           (store.block_type[block] == block_delta_series && store.block_parent[block] == store.reference_lap);
}

Colour drawn_colour(TelemetryStore& store, int block)
{
    const Colour colour = trace_colour(store, block);  // stores white for a block without colour
    return is_reference_trace(store, block) ? reference_trace_colour : colour;
}

}  // namespace lapscope
