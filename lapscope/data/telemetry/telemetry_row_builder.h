#pragma once

// Turns the sample records of a telemetry file into outing rows: the file's channels brought
// into the shown units, followed by the computed columns of telemetry_channels.h. Keeps what
// one row hands to the next (the previous time, deflections, the latest conditions).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lapscope {

// The latest conditions record, already in the shown units.
struct RowConditions {
    float aids1 = 0, aids2 = 0, aids3 = 0;
    float rain = 0;            // percent
    float track_dampness = 0;  // percent
    float air_temp = 0;        // degrees Celsius
    float track_temp = 0;      // degrees Celsius
};

class TelemetryRowBuilder {
public:
    // `channels` are the file's channel names as the reader forms them.
    explicit TelemetryRowBuilder(const std::vector<std::string>& channels);

    int file_columns() const { return static_cast<int>(factors_.size()); }
    int row_width() const;  // file columns and computed columns
    int payload_bytes() const;

    void set_conditions(const RowConditions& conditions) { latest_ = conditions; }

    // Builds one row from a sample record's payload into row[0 .. row_width - 1]. False when
    // the row's end test sums to 0: the data ends there and the row does not count.
    bool build(const uint8_t* payload, float* row);
    // The end test alone, without building the row or keeping anything: true when the sample
    // record ends the data. Gives the same answer build() would with the same conditions.
    bool ends_data(const uint8_t* payload) const;

private:
    enum class Role : uint8_t {
        plain,
        time,
        yaw,
        steering,
        pedal,
        throttle,
        tyre_temp,
        ride_height,
        deflection,
        rl_wheelspin,
        rr_wheelspin,
        unfiltered_steering,
        unfiltered_throttle,
    };
    struct Column {
        Role role = Role::plain;
        uint8_t slot = 0;          // which tyre temperature or which wheel
        bool temperature = false;  // kelvin in the file, degrees in the row
        bool end_test = false;     // joins the end-test sum
    };
    // A file column whose value later columns or rows need, with what reading it takes.
    struct KeptColumn {
        int index = 0;
        Role role = Role::plain;
        uint8_t slot = 0;
        float factor = 1;
    };
    enum Wheel : uint8_t { fl, fr, rl, rr };

    static Column classify(const std::string& name, int column_number);
    // How a file column's value shows in the row: times a factor, kelvin less the offset.
    static float shown_factor(Role role);
    float read_value(int column, const uint8_t* payload) const;
    float shown_value(int column, const uint8_t* payload) const;
    // Keeps what later columns and rows need of a column's value as read.
    void keep(const KeptColumn& column, float read);
    void computed_columns(float* out) const;
    double computed_end_test(const float* computed) const;
    double file_end_test(const uint8_t* payload) const;

    // Per file column, so that the row's values come from one straight loop.
    std::vector<float> factors_;
    std::vector<float> offsets_;
    // The columns whose values are kept, and those of the end test, in column order.
    std::vector<KeptColumn> kept_columns_;
    std::vector<int> end_test_columns_;
    // Computed columns that join the end test: only a file with fewer than ten channels has any.
    std::array<bool, 31> computed_end_test_{};

    // Kept from row to row.
    float previous_time_ = 0;
    float dt_ = 1;
    float steering_ = 0;
    float throttle_ = 0;
    float unfiltered_steering_ = 0;
    float unfiltered_throttle_ = 0;
    std::array<float, 12> tyre_temps_{};  // fl, fr, rl, rr; left, centre, right each
    std::array<float, 4> ride_heights_{};
    std::array<float, 4> deflections_{};
    std::array<float, 4> previous_deflections_{};
    float rl_wheelspin_ = 0;
    float rr_wheelspin_ = 0;
    RowConditions latest_;
};

}  // namespace lapscope
