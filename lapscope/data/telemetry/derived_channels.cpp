#include "lapscope/data/telemetry/derived_channels.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "lapscope/data/base/parallel_work.h"
#include "lapscope/data/base/stored_byte.h"
#include "lapscope/data/base/zero_page_allocator.h"
#include "lapscope/data/store/series_block.h"
#include "lapscope/data/store/telemetry_store.h"

namespace lapscope {

namespace {

constexpr double mph_scale = 2.2371365;  // metres per second to the stored speed scale
constexpr double metres_per_s2_per_g = 9.8055;
constexpr double shortest_speed_step = 0.01;  // seconds; shorter steps keep the last speed

struct Wheel {
    const char* channel;
    double rotation_to_speed;  // metres per second per unit of recorded rotation
    double free_rolling;       // what a wheel rolling at the car's speed shows, negated
};

constexpr std::array<Wheel, 4> wheels{{
    {"fr wheelspin", 1 / 3.05, 0.04},
    {"fl wheelspin", 1 / 3.05, 0.04},
    {"rr wheelspin", 1 / 3.2, 0.06},
    {"rl wheelspin", 1 / 3.2, 0.06},
}};

// Columns of the outing taking part; 0 for a channel it lacks.
struct Columns {
    int time = 0, x = 0, z = 0;
    int velocity = 0, distance = 0, gear = 0;
    std::array<int, 3> accels{};  // long, lat, vert
    int legality = 0, wheels_on_track = 0;
    std::array<int, 4> wheel_spins{};

    Columns(TelemetryStore& store, const SeriesBlock& rows)
    {
        const auto column = [&](const char* name) { return column_of(store, rows, store.channel_index(name)); };
        time = column("time");
        x = column("x");
        z = column("z");
        column("y");  // joins the name table like the others, though no result uses the height
        velocity = column("velocity");
        distance = column("distance");
        gear = column("gear");
        accels = {column("long accel"), column("lat accel"), column("vert accel")};
        legality = column("gear and wheel legality");
        wheels_on_track = column("wheels on track");
        for (std::size_t w = 0; w < wheels.size(); ++w)
            wheel_spins[w] = column(wheels[w].channel);
    }
};

double read(const float* row, int column)
{
    return column == 0 ? 0.0 : row[column];
}

void write(float* row, int column, double value)
{
    if (column != 0)
        row[column] = static_cast<float>(value);
}

// Rows are worked on in chunks of this many, several chunks at once; a demo-sized outing has
// work for every thread.
constexpr int rows_per_chunk = 2048;

// A chunk's rows from the first on whose speed the chunk itself knows: until a row's time step
// is long enough to measure one, a row keeps the speed of the rows before the chunk.
struct ChunkSpeed {
    int first_known = 0;  // row number; past the chunk's end when no row of it measures a speed
    double last = 0;      // the speed its last row keeps, when it knows one
};

// The outing's rows and the columns taking part; row r (from 1) holds column c at row(r)[c].
class OutingRows {
public:
    OutingRows(TelemetryStore& store, const SeriesBlock& rows)
        : columns(store, rows)
        , count(rows.rows)
        , first_(store.sample_tape.data() + rows.cell(1, 1) - 1)
        , stride_(static_cast<std::size_t>(rows.columns))
    {
    }

    float* row(int r) const { return first_ + static_cast<std::size_t>(r - 1) * stride_; }

    // The horizontal step from the row before (the origin at time 0 for the first row) and the
    // time it took.
    void step(int r, double& length, double& dt) const
    {
        const float* here = row(r);
        const float* before = r > 1 ? row(r - 1) : nullptr;
        const auto previous = [&](int column) { return before ? read(before, column) : 0.0; };
        const double dx = read(here, columns.x) - previous(columns.x);
        const double dz = read(here, columns.z) - previous(columns.z);
        length = std::sqrt(dx * dx + dz * dz);
        dt = read(here, columns.time) - previous(columns.time);
    }

    // Accelerations in g, gear and wheels on track: each row's own.
    void convert_row(float* row) const
    {
        for (int accel : columns.accels)
            write(row, accel, read(row, accel) / metres_per_s2_per_g);

        // Gear in the high four bits, one bit per wheel on the track in the low four.
        const unsigned legality = stored_byte(read(row, columns.legality));
        if (columns.legality != 0)
            write(row, columns.gear, legality / 16);
        write(row, columns.wheels_on_track, std::popcount(legality & 0x0Fu));
    }

    // Velocity and wheelspin, which follow the row's speed.
    void write_speed(float* row, double speed) const
    {
        write(row, columns.velocity, mph_scale * speed);
        for (std::size_t w = 0; w < wheels.size(); ++w) {
            const int column = columns.wheel_spins[w];
            if (column == 0)
                continue;
            const double excess = std::abs(read(row, column)) * wheels[w].rotation_to_speed - speed;
            write(row, column, speed > 0 ? excess / speed - wheels[w].free_rolling : 0.0);
        }
    }

    const Columns columns;
    const int count;

private:
    float* first_;
    std::size_t stride_;
};

// Works on rows first .. last: each row's step length goes to `steps`, and everything but the
// distance and the speeds the chunk does not know yet is written.
ChunkSpeed convert_chunk(const OutingRows& rows, int first, int last, std::span<double> steps)
{
    ChunkSpeed speed{last + 1, 0};
    for (int r = first; r <= last; ++r) {
        double dt = 0;
        rows.step(r, steps[static_cast<std::size_t>(r)], dt);
        float* row = rows.row(r);
        rows.convert_row(row);
        if (dt > shortest_speed_step) {
            speed.last = steps[static_cast<std::size_t>(r)] / dt;
            speed.first_known = std::min(speed.first_known, r);
        }
        if (r >= speed.first_known)
            rows.write_speed(row, speed.last);
    }
    return speed;
}

}  // namespace

void compute_derived_channels(TelemetryStore& store, int outing)
{
    if (outing < 1 || outing > store.block_count || store.block_type[static_cast<std::size_t>(outing)] != block_outing)
        return;
    const auto block = series_block(store, outing);
    if (!block)
        return;
    const OutingRows rows(store, *block);
    if (rows.columns.velocity == 0 || rows.count < 1)
        return;

    // The chunks are independent but for what runs on from row to row: the distance and a speed
    // kept over steps too short to measure one. Those are added up in row order after them.
    const int chunks = (rows.count + rows_per_chunk - 1) / rows_per_chunk;
    const auto first_of = [](std::size_t chunk) { return static_cast<int>(chunk) * rows_per_chunk + 1; };
    const auto last_of = [&](std::size_t chunk) { return std::min(first_of(chunk) + rows_per_chunk - 1, rows.count); };
    // Each row's step length, added up in place into its distance once every chunk is done.
    std::vector<double, ZeroPageAllocator<double>> distances(static_cast<std::size_t>(rows.count) + 1);
    std::vector<ChunkSpeed> speeds(static_cast<std::size_t>(chunks));
    do_in_parallel(speeds.size(), [&](std::size_t chunk) {
        speeds[chunk] = convert_chunk(rows, first_of(chunk), last_of(chunk), distances);
    });

    double speed = 0;  // metres per second
    for (std::size_t chunk = 0; chunk < speeds.size(); ++chunk) {
        for (int r = first_of(chunk); r < std::min(speeds[chunk].first_known, last_of(chunk) + 1); ++r)
            rows.write_speed(rows.row(r), speed);
        if (speeds[chunk].first_known <= last_of(chunk))
            speed = speeds[chunk].last;
    }
    double distance = 0;
    for (double& step : distances)
        step = distance += step;  // position 0 is no row: 0
    do_in_parallel(speeds.size(), [&](std::size_t chunk) {
        for (int r = first_of(chunk); r <= last_of(chunk); ++r)
            write(rows.row(r), rows.columns.distance, distances[static_cast<std::size_t>(r)]);
    });

    // The first sample has no earlier one to measure a speed from: it takes the second's.
    if (rows.count >= 2)
        rows.row(1)[rows.columns.velocity] = rows.row(2)[rows.columns.velocity];
}

}  // namespace lapscope
