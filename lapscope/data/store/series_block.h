#pragma once

#include <cstddef>
#include <optional>

namespace lapscope {

class TelemetryStore;

// Where a block in the series layout keeps its column ids and rows on the tape:
// column c's id sits at ids + c, row r column c at cell(r, c) (rows and columns from 1).
struct SeriesBlock {
    std::size_t ids = 0;
    std::size_t first_row = 0;
    int rows = 0;
    int columns = 0;

    std::size_t cell(int row, int column) const
    {
        return first_row + static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns) +
               static_cast<std::size_t>(column - 1);
    }
};

// The layout of `block` when it is an existing block whose header and rows lie on the tape;
// empty otherwise (a header whose rows run past the values in use included), so a damaged
// header can never send a reader or writer past the tape.
std::optional<SeriesBlock> series_block(const TelemetryStore& store, int block);

// The last column of the block that carries `channel_id`; 0 when none does.
int column_of(const TelemetryStore& store, const SeriesBlock& series, int channel_id);

}  // namespace lapscope
