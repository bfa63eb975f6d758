/*
 * Joins text files line by line, and keeps car setup text in the telemetry store as a block of
 * float values: the byte count first, then one value per byte. store_setup_text and
 * store_setup_block write such a block. setup_block_text reads it back after checking that it lies
 * within the used tape, and export_setup_block writes that text to a file.
 */
#include "lapscope/data/telemetry/car_setup.h"

#include <fstream>

#include "lapscope/data/base/replace_file.h"
#include "lapscope/data/base/stored_byte.h"
#include "lapscope/data/base/whole_file.h"
#include "lapscope/data/host/pump.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/text_lines.h"

namespace lapscope {

namespace {

void copy_lines(const std::filesystem::path& from, std::ofstream& out, Pump& pump)
{
    TextLineReader lines(from);
    std::string line;
    while (lines.next(line)) {
        out << line << "\r\n";
        pump.pump_messages();
    }
}

}  // namespace

bool concat_text_files(const std::filesystem::path& first, const std::filesystem::path& second,
                       const std::filesystem::path& output, Pump& pump)
{
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    copy_lines(first, out, pump);
    copy_lines(second, out, pump);
    // The flush result carries the stream's state, so a failed open or any earlier failed write
    // also gives false.
    return static_cast<bool>(out.flush());
}

int store_setup_text(TelemetryStore& store, std::string_view text, int owner, std::string description)
{
    // Checked before open_block so that a refused text leaves the store untouched. The tape needs
    // one value for the count plus one per byte, so a 3-byte text needs 4 free values.
    if (store.block_count >= TelemetryStore::max_blocks ||
        int64_t{store.tape_capacity} - store.tape_used < static_cast<int64_t>(text.size()) + 1)
        return 0;
    const int block = store.open_block(block_car_setup, static_cast<int16_t>(owner), std::move(description));
    store.push_value(static_cast<float>(text.size()));
    // Going through unsigned char stores bytes above 127 as 128 to 255 instead of negative values.
    for (char c : text)
        store.push_value(static_cast<float>(static_cast<unsigned char>(c)));
    return block;
}

int store_setup_block(TelemetryStore& store, const std::filesystem::path& path, int owner, std::string description)
{
    return store_setup_text(store, read_whole_file(path).value_or(""), owner, std::move(description));
}

std::string setup_block_text(const TelemetryStore& store, int block)
{
    if (block < 1 || block > store.block_count)
        return {};
    const int64_t first = store.block_start[static_cast<size_t>(block)];
    if (first < 1 || first > store.tape_used)
        return {};
    const double length = store.sample_tape[static_cast<size_t>(first)];
    // Written as a negation so that a NaN count also gives empty text. For example, with first 10
    // and count 3, values 11 to 13 are read, so tape_used must be at least 13.
    if (!(length >= 0 && static_cast<double>(first) + length <= static_cast<double>(store.tape_used)))
        return {};
    std::string text;
    const auto count = static_cast<int64_t>(length);
    for (int64_t i = 1; i <= count; ++i)
        text += static_cast<char>(stored_byte(store.sample_tape[static_cast<size_t>(first + i)]));
    return text;
}

bool export_setup_block(const TelemetryStore& store, int block, const std::filesystem::path& path)
{
    return !replace_file(path, setup_block_text(store, block)).has_value();
}

}  // namespace lapscope
