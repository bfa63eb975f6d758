#include "lapscope/data/derived_channels.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>

#include "lapscope/data/series_block.h"
#include "lapscope/data/telemetry_store.h"
#include "lapscope/data/stored_byte.h"

namespace lapscope {

namespace {

constexpr double mph_scale = 2.2371365;         // metres per second to the stored speed scale
constexpr double metres_per_s2_per_g = 9.8055;
constexpr double shortest_speed_step = 0.01;    // seconds; shorter steps keep the last speed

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

} // namespace

void compute_derived_channels(TelemetryStore& store, int outing)
{
    if (outing < 1 || outing > store.block_count || store.block_type[static_cast<std::size_t>(outing)] != block_outing)
        return;
    const auto rows = series_block(store, outing);
    if (!rows)
        return;
    const Columns columns(store, *rows);
    if (columns.velocity == 0)
        return;

    double previous_time = 0, previous_x = 0, previous_z = 0;
    double speed = 0;  // metres per second
    double distance = 0;
    float* const first_row = store.sample_tape.data() + rows->cell(1, 1) - 1;  // so row[c] is column c
    float* row = first_row;
    for (int r = 1; r <= rows->rows; ++r, row += rows->columns) {
        const double time = read(row, columns.time);
        const double x = read(row, columns.x);
        const double z = read(row, columns.z);
        const double step = std::sqrt((x - previous_x) * (x - previous_x) + (z - previous_z) * (z - previous_z));
        const double dt = time - previous_time;

        if (dt > shortest_speed_step)
            speed = step / dt;
        write(row, columns.velocity, mph_scale * speed);
        distance += step;
        write(row, columns.distance, distance);

        for (int accel : columns.accels)
            write(row, accel, read(row, accel) / metres_per_s2_per_g);

        // Gear in the high four bits, one bit per wheel on the track in the low four.
        const unsigned legality = stored_byte(read(row, columns.legality));
        if (columns.legality != 0)
            write(row, columns.gear, legality / 16);
        write(row, columns.wheels_on_track, std::popcount(legality & 0x0Fu));

        for (std::size_t w = 0; w < wheels.size(); ++w) {
            const int column = columns.wheel_spins[w];
            if (column == 0)
                continue;
            const double excess = std::abs(read(row, column)) * wheels[w].rotation_to_speed - speed;
            write(row, column, speed > 0 ? excess / speed - wheels[w].free_rolling : 0.0);
        }

        // The first sample has no earlier one to measure a speed from: it takes the second's.
        if (r == 2)
            first_row[columns.velocity] = row[columns.velocity];

        previous_time = time;
        previous_x = x;
        previous_z = z;
    }
}

} // namespace lapscope
