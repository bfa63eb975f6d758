/*
 * Turns sample payloads into outing rows after sorting each file channel by its exact name into a
 * role, a scale factor, a kelvin offset and whether it joins the end test. build writes the scaled
 * columns in one loop, then passes the kept columns through keep, which updates the state carried
 * from row to row. computed_columns then derives the computed columns from that state and the
 * latest conditions. The end test sums chosen file columns in shown units and, for files under ten
 * channels, some computed ones; a sum of 0 marks the end of the data.
 */
#include "lapscope/data/telemetry/telemetry_row_builder.h"

#include <algorithm>
#include <string_view>

#include "lapscope/data/store/ratio_columns.h"
#include "lapscope/data/telemetry/telemetry_channels.h"
#include "lapscope/data/telemetry/telemetry_format.h"

namespace lapscope {

namespace {

constexpr float kelvin_offset = 273;
constexpr float radians_to_degrees = 57.29578f;
constexpr int end_test_columns = 10;  // columns 1 to 10 take part in the end test

constexpr std::array<std::string_view, 4> wheel_prefixes{"fl ", "fr ", "rl ", "rr "};
constexpr std::array<std::string_view, 3> tyre_positions{"tyre left temp", "tyre center temp", "tyre right temp"};

}  // namespace

TelemetryRowBuilder::TelemetryRowBuilder(const std::vector<std::string>& channels)
{
    for (size_t i = 0; i < channels.size(); ++i) {
        // Column numbers count from 1, so only the first ten file channels can join the end test.
        const Column column = classify(channels[i], static_cast<int>(i) + 1);
        factors_.push_back(shown_factor(column.role));
        offsets_.push_back(column.temperature ? kelvin_offset : 0);
        // Yaw and the pedals are only scaled: nothing of them is kept.
        if (column.role != Role::plain && column.role != Role::yaw && column.role != Role::pedal)
            kept_columns_.push_back({static_cast<int>(i), column.role, column.slot, factors_.back()});
        if (column.end_test)
            end_test_columns_.push_back(static_cast<int>(i));
    }
    for (size_t j = 0; j < computed_telemetry_columns.size(); ++j) {
        // Computed columns are numbered on from the file's: with 6 channels they take 7 onward, so
        // at most the first four can join the end test, and none can once the file has ten or
        // more.
        const int column_number = file_columns() + static_cast<int>(j) + 1;
        computed_end_test_[j] = column_number <= end_test_columns &&
                                computed_telemetry_columns[j].find(" temp") == std::string_view::npos;
    }
}

int TelemetryRowBuilder::row_width() const
{
    return file_columns() + static_cast<int>(computed_telemetry_columns.size());
}

int TelemetryRowBuilder::payload_bytes() const
{
    return sample_record_bytes(file_columns());
}

TelemetryRowBuilder::Column TelemetryRowBuilder::classify(const std::string& name, int column_number)
{
    Column column;
    // Any name holding " temp", tyre temperatures included, is read as kelvin and kept out of the
    // end test; all such names get factor 1.
    column.temperature = name.find(" temp") != std::string::npos;
    column.end_test = !column.temperature && column_number <= end_test_columns;

    const auto is = [&](std::string_view wanted) { return name == wanted; };
    if (is("time"))
        column.role = Role::time;
    else if (is("yaw"))
        column.role = Role::yaw;
    else if (is("steering"))
        column.role = Role::steering;
    else if (is("brake") || is("clutch"))
        column.role = Role::pedal;
    else if (is("throttle"))
        column.role = Role::throttle;
    else if (is("rl wheelspin"))
        column.role = Role::rl_wheelspin;
    else if (is("rr wheelspin"))
        column.role = Role::rr_wheelspin;
    else if (is("unfiltered steering"))
        column.role = Role::unfiltered_steering;
    else if (is("unfiltered throttle"))
        column.role = Role::unfiltered_throttle;

    // Slots run wheel by wheel in fl, fr, rl, rr order, three positions each: "rl tyre center
    // temp" is wheel 2, position 1, slot 7.
    for (uint8_t wheel = 0; wheel < wheel_prefixes.size(); ++wheel) {
        const std::string prefix(wheel_prefixes[wheel]);
        for (uint8_t position = 0; position < tyre_positions.size(); ++position) {
            if (is(prefix + std::string(tyre_positions[position]))) {
                column.role = Role::tyre_temp;
                column.slot = static_cast<uint8_t>(wheel * 3 + position);
            }
        }
        if (is(prefix + "undertray ride height")) {
            column.role = Role::ride_height;
            column.slot = wheel;
        }
        if (is(prefix + "suspension deflection")) {
            column.role = Role::deflection;
            column.slot = wheel;
        }
    }
    return column;
}

float TelemetryRowBuilder::shown_factor(Role role)
{
    switch (role) {
    case Role::yaw:
        return radians_to_degrees;
    case Role::steering:
    case Role::pedal:
    case Role::throttle:
        return 100;
    case Role::ride_height:
    case Role::deflection:
        return 1000;
    default:
        return 1;
    }
}

float TelemetryRowBuilder::read_value(int column, const uint8_t* payload) const
{
    const uint8_t* bytes = payload + 4 * column;
    // The last channel is the legality byte: only the first of its four bytes counts.
    return column + 1 < file_columns() ? single_at(bytes) : static_cast<float>(bytes[0]);
}

float TelemetryRowBuilder::shown_value(int column, const uint8_t* payload) const
{
    return read_value(column, payload) * factors_[static_cast<size_t>(column)];
}

void TelemetryRowBuilder::keep(const KeptColumn& column, float read)
{
    const float shown = read * column.factor;
    switch (column.role) {
    case Role::time:
        // The first row measures from 0; a repeated time gives 1, so the damper columns never
        // divide by zero.
        dt_ = read - previous_time_;
        previous_time_ = read;
        if (dt_ == 0)
            dt_ = 1;
        break;
    case Role::steering:
        steering_ = shown;
        break;
    case Role::throttle:
        throttle_ = shown;
        break;
    case Role::tyre_temp:
        // Kept in kelvin: differences need no offset, and the average takes it off itself.
        tyre_temps_[column.slot] = read;
        break;
    case Role::ride_height:
        ride_heights_[column.slot] = shown;
        break;
    case Role::deflection:
        // The old value moves over first, so the damper column sees this row's change in shown
        // units.
        previous_deflections_[column.slot] = deflections_[column.slot];
        deflections_[column.slot] = shown;
        break;
    case Role::rl_wheelspin:
        rl_wheelspin_ = read;
        break;
    case Role::rr_wheelspin:
        rr_wheelspin_ = read;
        break;
    case Role::unfiltered_steering:
        // A zero becomes 0.01; any other value is taken times 100.
        unfiltered_steering_ = read == 0 ? 0.01f : read * 100;
        break;
    case Role::unfiltered_throttle:
        unfiltered_throttle_ = read == 0 ? 0.01f : read * 100;
        break;
    default:
        break;
    }
}

bool TelemetryRowBuilder::build(const uint8_t* payload, float* row)
{
    // Every column but the last is a single; the last is the legality byte.
    const int singles = file_columns() - 1;
    // Scaled, then less its offset: a 300 kelvin temperature, factor 1, gives 27.
    for (int i = 0; i < singles; ++i)
        row[i] = single_at(payload + 4 * i) * factors_[static_cast<size_t>(i)] - offsets_[static_cast<size_t>(i)];
    // Guards a file with no channels, where singles is -1 and there is no last column.
    if (singles >= 0)
        row[singles] = shown_value(singles, payload) - offsets_[static_cast<size_t>(singles)];
    // Runs after the row's own columns are written and before the computed columns that read the
    // kept state.
    for (const KeptColumn& column : kept_columns_)
        keep(column, read_value(column.index, payload));
    float* computed = row + file_columns();
    computed_columns(computed);
    // The end test takes shown values without the kelvin offset.
    return file_end_test(payload) + computed_end_test(computed) != 0;
}

bool TelemetryRowBuilder::ends_data(const uint8_t* payload) const
{
    double end_test = file_end_test(payload);
    // With ten or more file channels no computed column is numbered ten or less, so that sum would
    // be 0 and is skipped. The computed values come from the kept state as it stands, not from
    // this payload.
    if (file_columns() < end_test_columns) {
        std::array<float, computed_telemetry_columns.size()> computed;
        computed_columns(computed.data());
        end_test += computed_end_test(computed.data());
    }
    return end_test == 0;
}

double TelemetryRowBuilder::file_end_test(const uint8_t* payload) const
{
    double sum = 0;
    for (int column : end_test_columns_)
        sum += shown_value(column, payload);
    return sum;
}

double TelemetryRowBuilder::computed_end_test(const float* computed) const
{
    double sum = 0;
    for (size_t j = 0; j < computed_end_test_.size(); ++j)
        if (computed_end_test_[j])
            sum += computed[j];
    return sum;
}

void TelemetryRowBuilder::computed_columns(float* out) const
{
    // Indexed as wheel times three plus position (0 left, 1 centre, 2 right); the side spreads are
    // mirrored, right-hand wheels taking left less right and left-hand ones right less left.
    const auto temp = [&](Wheel wheel, int position) { return tyre_temps_[static_cast<size_t>(wheel * 3 + position)]; };
    // Centre less the mean of the edges: left 350, centre 356, right 352 gives 356 - 351 = 5.
    const auto crown = [&](Wheel wheel) { return temp(wheel, 1) - (temp(wheel, 0) + temp(wheel, 2)) / 2; };
    const auto average = [&](Wheel wheel) {
        return (temp(wheel, 0) + temp(wheel, 1) + temp(wheel, 2)) / 3 - kelvin_offset;
    };
    // Change in deflection since the previous row over the time between them.
    const auto damper = [&](Wheel wheel) { return (deflections_[wheel] - previous_deflections_[wheel]) / dt_; };

    // clang-format off
    const std::array<float, 31> values{
        0, 0, 0,  // velocity, gear, distance: the derived-channel pass fills them
        latest_.rain, latest_.track_dampness, latest_.air_temp, latest_.track_temp,
        crown(fr), temp(fr, 0) - temp(fr, 2),
        crown(fl), temp(fl, 2) - temp(fl, 0),
        crown(rr), temp(rr, 0) - temp(rr, 2),
        crown(rl), temp(rl, 2) - temp(rl, 0),
        average(fl), average(fr), average(rl), average(rr),
        0.5f * (ride_heights_[fl] + ride_heights_[fr]), 0.5f * (ride_heights_[rl] + ride_heights_[rr]),
        latest_.aids1, latest_.aids2, latest_.aids3,
        damper(rl), damper(rr), damper(fl), damper(fr),
        rl_wheelspin_ - rr_wheelspin_,
        ratio_to_unfiltered(steering_ * 100.0, unfiltered_steering_),
        ratio_to_unfiltered(throttle_ * 100.0, unfiltered_throttle_),
    };
    // clang-format on
    std::copy(values.begin(), values.end(), out);
}

}  // namespace lapscope
