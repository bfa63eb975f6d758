#include "tools/telemetry_writer/demo_outing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "lapscope/data/demo_vehicle_files.h"
#include "tools/telemetry_writer/demo_track.h"

namespace lapscope {

namespace {

constexpr double g = 9.81;
constexpr double top_speed = 79;  // metres per second
constexpr double pit_exit = 60;           // metres after the line where the car joins the track
constexpr double pit_lane_end = 320;      // the speed limit holds up to here
constexpr double pit_speed_limit = 22;    // metres per second
constexpr double stop_after_line = 0.12;  // the in-lap ends this fraction of a lap after the line
constexpr double wide_at_sweeper = 2950;  // metres into the lap where a wide line leaves the road
constexpr double excursion_length = 60;

// Top speed of each gear at the rev limit (index = gear).
constexpr std::array<double, 7> gear_top_speed{0, 21, 33, 45, 56, 67, 80};
constexpr double rev_limit = 8800;
constexpr double idle_rpm = 1800;

// The channels in the simulator's spelling; the order matters to samples() below.
const std::vector<std::string> channel_names{
    "Elapsed Time (s)", "Pos X (m)", "Pos Y (m)", "Pos Z (m)",
    "Long Accel (m/s^2)", "Lat Accel (m/s^2)", "Vert Accel (m/s^2)", "Yaw (rad)",
    "Engine RPM (rpm)", "Throttle", "Unfiltered Throttle", "Brake", "Steering", "Unfiltered Steering", "Clutch",
    "FL Tyre Left Temp (K)", "FL Tyre Center Temp (K)", "FL Tyre Right Temp (K)",
    "FR Tyre Left Temp (K)", "FR Tyre Center Temp (K)", "FR Tyre Right Temp (K)",
    "RL Tyre Left Temp (K)", "RL Tyre Center Temp (K)", "RL Tyre Right Temp (K)",
    "RR Tyre Left Temp (K)", "RR Tyre Center Temp (K)", "RR Tyre Right Temp (K)",
    "FL Undertray Ride Height (m)", "FR Undertray Ride Height (m)",
    "RL Undertray Ride Height (m)", "RR Undertray Ride Height (m)",
    "FL Suspension Deflection (m)", "FR Suspension Deflection (m)",
    "RL Suspension Deflection (m)", "RR Suspension Deflection (m)",
    "FL Wheelspin (rad/s)", "FR Wheelspin (rad/s)", "RL Wheelspin (rad/s)", "RR Wheelspin (rad/s)",
    "Wheels On Track",
    "FL Tyre Wear", "FR Tyre Wear", "RL Tyre Wear", "RR Tyre Wear",
    "Gear And Wheel Legality",
};

// What changes from lap to lap: how well the driver does, the aids and the rain.
struct LapPlan {
    double pace;  // 1 is the car's limit
    uint8_t aids1;
    uint8_t aids2;
    double rain;
    bool runs_wide;  // leaves the road for a moment at the Vale sweeper
};

// Lap 0 is the out-lap; the plan repeats after eight laps.
LapPlan plan_for_lap(int lap)
{
    static constexpr std::array<LapPlan, 8> plans{{
        {0.86, 0x05, 0x01, 0.0, false},  // out-lap, warming the tyres; traction control, anti-lock brakes, auto clutch
        {0.955, 0x05, 0x01, 0.0, false},
        {0.975, 0x04, 0x00, 0.0, false},  // anti-lock brakes only
        {0.99, 0x00, 0x00, 0.0, false},
        {0.985, 0x00, 0x00, 0.0, true},
        {0.95, 0x02, 0x00, 0.3, false},  // light rain: full traction control
        {0.945, 0x02, 0x00, 0.25, false},
        {0.97, 0x00, 0x00, 0.0, false},
    }};
    return plans[static_cast<size_t>(lap) % plans.size()];
}

// The fastest the car can go at each point of the lap at a given pace: cornering grip, then
// acceleration out of and braking into every bend.
class SpeedProfile {
public:
    SpeedProfile(const DemoTrack& track, double pace) : step_(track.length() / points), speed_(points)
    {
        const double lateral_grip = 14.0 * pace;
        for (int i = 0; i < points; ++i) {
            const double curvature = std::fabs(track.at(i * step_).curvature);
            speed_[i] = std::min(top_speed, std::sqrt(lateral_grip / std::max(curvature, 1e-6)));
        }
        for (int round = 0; round < 2; ++round) {
            for (int i = 1; i <= points; ++i) {
                const double before = speed_[(i - 1) % points];
                double& here = speed_[i % points];
                here = std::min(here, std::sqrt(before * before + 2 * acceleration(before, pace) * step_));
            }
            for (int i = points - 1; i >= 0; --i) {
                const double after = speed_[(i + 1) % points];
                speed_[i] = std::min(speed_[i], std::sqrt(after * after + 2 * braking(pace) * step_));
            }
        }
    }

    // Speed at distance `s` into the lap.
    double at(double s) const
    {
        const double index = s / step_;
        const int i = static_cast<int>(std::floor(index));
        const double t = index - i;
        const int a = ((i % points) + points) % points;
        return speed_[a] + t * (speed_[(a + 1) % points] - speed_[a]);
    }

    static double acceleration(double speed, double pace) { return pace * std::max(0.8, 8.5 - 0.09 * speed); }
    static double braking(double pace) { return 15.0 * pace; }

private:
    static constexpr int points = 4000;
    double step_;
    std::vector<double> speed_;
};

int gear_for(double speed)
{
    for (int gear = 1; gear < 6; ++gear)
        if (speed < 0.93 * gear_top_speed[static_cast<size_t>(gear)])
            return gear;
    return 6;
}

// One tyre's three surface temperatures in kelvin, warming towards what the load asks.
struct TyreTemps {
    double left = 300, centre = 300, right = 300;

    void warm(double target, double inner_extra, bool inner_is_left, double dt)
    {
        const double rate = dt / 25.0;
        centre += (target - centre) * rate;
        left += (target + (inner_is_left ? inner_extra : -4.0) - left) * rate;
        right += (target + (inner_is_left ? -4.0 : inner_extra) - right) * rate;
    }
};

// Drives the outing sample by sample and writes it.
class DemoOuting {
public:
    DemoOuting(const DemoOutingOptions& options, TelemetryWriter& writer)
        : options_(options), writer_(writer), dt_(1.0 / options.samples_per_second),
          distance_(pit_exit)
    {
        profiles_.emplace_back(track_, plan_for_lap(0).pace);
    }

    void drive()
    {
        write_conditions();
        write_sample();
        while (!finished()) {
            advance();
            write_sample();
            write_crossings();
            if (sample_count_ % static_cast<long>(options_.samples_per_second) == 0)
                write_conditions();
        }
    }

private:
    int lap() const { return static_cast<int>(std::floor(distance_ / track_.length())); }
    double lap_distance() const { return distance_ - lap() * track_.length(); }
    LapPlan plan() const { return plan_for_lap(lap()); }

    bool in_lap() const
    {
        return options_.duration_seconds <= 0 && lap() > options_.flying_laps;
    }

    bool finished() const
    {
        if (options_.duration_seconds > 0)
            return time_ >= options_.duration_seconds;
        return in_lap() && speed_ < 0.3;
    }

    const SpeedProfile& profile()
    {
        while (static_cast<int>(profiles_.size()) <= lap() % 8)
            profiles_.emplace_back(track_, plan_for_lap(static_cast<int>(profiles_.size())).pace);
        return profiles_[static_cast<size_t>(lap() % 8)];
    }

    // Moves the car on by one sample.
    void advance()
    {
        const double previous_speed = speed_;
        double target = profile().at(lap_distance());
        if (in_lap()) {
            const double to_stop = std::max(0.0, stop_after_line * track_.length() - lap_distance());
            target = std::min(target, std::sqrt(2 * 6.0 * to_stop));
        }
        if (lap() == 0 && lap_distance() < pit_lane_end)
            target = std::min(target, pit_speed_limit);
        const double pace = plan().pace;
        speed_ = std::min(target, speed_ + SpeedProfile::acceleration(speed_, pace) * dt_);
        speed_ = std::max(speed_, previous_speed - 1.05 * SpeedProfile::braking(pace) * dt_);
        previous_distance_ = distance_;
        distance_ += 0.5 * (speed_ + previous_speed) * dt_;
        long_accel_ = (speed_ - previous_speed) / dt_;
        previous_time_ = time_;
        time_ += dt_;
        ++sample_count_;

        const int gear = speed_ < 0.3 && in_lap() ? 0 : gear_for(speed_);
        if (gear != gear_)
            last_shift_ = time_;
        gear_ = gear;
    }

    // Lap and sector lines crossed during the last step, at the interpolated crossing time.
    void write_crossings()
    {
        const double length = track_.length();
        for (int line = 1; line <= 3; ++line) {
            // Lines at a third and two thirds of the lap, and the start/finish line.
            const double offset = line == 3 ? 0.0 : line * length / 3.0;
            const double first = std::ceil((previous_distance_ - offset) / length) * length + offset;
            if (first <= previous_distance_ || first > distance_)
                continue;
            const double fraction = (first - previous_distance_) / (distance_ - previous_distance_);
            const auto when = static_cast<float>(previous_time_ + fraction * (time_ - previous_time_));
            if (line == 3)
                writer_.lap_mark(when);
            else
                writer_.sector_mark(line, when);
        }
    }

    void write_conditions()
    {
        const LapPlan now = plan();
        const double minutes = time_ / 60.0;
        // The track gets wet in the rain and dries slowly after it.
        const double wetness_target = std::min(1.0, now.rain * 2.5);
        const double rate = 1.0 / (wetness_target > wetness_ ? 60.0 : 150.0);
        wetness_ += (wetness_target - wetness_) * rate;
        TelemetryConditions conditions;
        conditions.aids1 = now.aids1;
        conditions.aids2 = now.aids2;
        conditions.rain = static_cast<float>(now.rain);
        conditions.track_dampness = static_cast<float>(wetness_);
        conditions.air_temp_kelvin = static_cast<float>(291.4 + 1.2 * std::sin(minutes / 40.0) - 1.5 * now.rain);
        conditions.track_temp_kelvin = static_cast<float>(303.0 + 2.0 * std::sin(minutes / 50.0) - 7.0 * wetness_);
        writer_.conditions(conditions);
    }

    double noise(double size) { return size * (uniform_(random_) * 2.0 - 1.0); }

    void write_sample()
    {
        const TrackPoint point = track_.at(distance_);
        const LapPlan now = plan();
        const bool traction_control = (now.aids1 & 0x03) != 0;
        // Running wide: a smooth swing out over the outside edge of the sweeper and back.
        const double into_excursion = lap_distance() - wide_at_sweeper;
        const double swing = now.runs_wide && into_excursion > 0 && into_excursion < excursion_length
                                 ? std::sin(std::numbers::pi * into_excursion / excursion_length)
                                 : 0.0;
        const bool off_road = swing > 0.6;

        // Racing line: towards the inside of bends.
        const double line = std::clamp(point.curvature * 350.0, -4.5, 4.5);
        const double offset = line + swing * (-9.0 - line);  // the sweeper bends left: outside is right
        const double x = point.x - std::sin(point.heading) * offset;
        const double z = point.z + std::cos(point.heading) * offset;

        const double lateral = speed_ * speed_ * point.curvature;
        const double lateral_g = lateral / g;
        const double long_g = long_accel_ / g;
        const double available = SpeedProfile::acceleration(speed_, now.pace);

        double throttle = 0.0;
        double brake = 0.0;
        if (long_accel_ > 0.2)
            throttle = std::clamp(long_accel_ / available, 0.35, 1.0);
        else if (long_accel_ > -0.8)
            throttle = 0.3 + 0.1 * std::fabs(lateral_g);
        else
            brake = std::clamp(-long_accel_ / SpeedProfile::braking(now.pace), 0.05, 1.0);
        const bool exit_spin = throttle > 0.7 && speed_ < 45 && std::fabs(point.curvature) > 0.002;
        const double unfiltered_throttle = traction_control && exit_spin ? std::min(1.0, throttle * 1.2) : throttle;
        const double steering = std::clamp(point.curvature * 55.0 + noise(0.004), -1.0, 1.0);
        const double clutch = time_ - last_shift_ < 0.15 || (time_ < 2.0 && speed_ < 8) ? 1.0 : 0.0;
        const double rpm = gear_ == 0 ? idle_rpm
                                      : std::max(idle_rpm, rev_limit * speed_ / gear_top_speed[static_cast<size_t>(gear_)]);

        // Tyres: the outside of a bend works hardest; a left bend (positive curvature) loads
        // the right-hand tyres.
        const double base = 335.0 + 0.15 * speed_ + 6.0 * std::fabs(long_g) - 12.0 * wetness_;
        const double left_load = std::max(0.0, -lateral_g);
        const double right_load = std::max(0.0, lateral_g);
        fl_.warm(base + 14.0 * left_load, 6.0, false, dt_);
        fr_.warm(base + 14.0 * right_load, 6.0, true, dt_);
        rl_.warm(base - 3.0 + 12.0 * left_load + 8.0 * throttle, 5.0, false, dt_);
        rr_.warm(base - 3.0 + 12.0 * right_load + 8.0 * throttle, 5.0, true, dt_);

        const double downforce = speed_ * speed_;
        const double front_height = 0.050 - 0.0000040 * downforce + 0.004 * long_g;
        const double rear_height = 0.066 - 0.0000030 * downforce - 0.003 * long_g;
        const double bump = 0.0015 * std::sin(distance_ / 7.0) + noise(0.0004);
        const double front_deflection = 0.025 + 0.0000030 * downforce - 0.006 * long_g + bump;
        const double rear_deflection = 0.030 + 0.0000025 * downforce + 0.004 * long_g + bump;
        const double roll = 0.005 * lateral_g;

        const double rear_slip = exit_spin ? (traction_control ? 0.02 : 0.08) * throttle : 0.0;
        const double front_lock = brake > 0.8 && !((now.aids1 & 0x0C) != 0) ? 0.04 : 0.0;
        const double wear_rate = dt_ * (0.000012 + 0.000010 * std::fabs(lateral_g) + 0.000006 * std::fabs(long_g));
        wear_ -= wear_rate;

        const int wheels_on = off_road ? 0x03 : 0x0F;
        const std::vector<float> values{
            static_cast<float>(time_),
            static_cast<float>(x),
            static_cast<float>(point.y),
            static_cast<float>(z),
            static_cast<float>(long_accel_ + noise(0.15)),
            static_cast<float>(lateral + noise(0.2)),
            static_cast<float>(noise(0.6) + 2.0 * std::sin(distance_ / 23.0) * speed_ / top_speed),
            static_cast<float>(0.022 * lateral_g + noise(0.002)),
            static_cast<float>(rpm),
            static_cast<float>(throttle),
            static_cast<float>(unfiltered_throttle),
            static_cast<float>(brake),
            static_cast<float>(steering),
            static_cast<float>(steering * 1.03 + noise(0.01)),
            static_cast<float>(clutch),
            static_cast<float>(fl_.left), static_cast<float>(fl_.centre), static_cast<float>(fl_.right),
            static_cast<float>(fr_.left), static_cast<float>(fr_.centre), static_cast<float>(fr_.right),
            static_cast<float>(rl_.left), static_cast<float>(rl_.centre), static_cast<float>(rl_.right),
            static_cast<float>(rr_.left), static_cast<float>(rr_.centre), static_cast<float>(rr_.right),
            static_cast<float>(front_height - roll), static_cast<float>(front_height + roll),
            static_cast<float>(rear_height - roll), static_cast<float>(rear_height + roll),
            static_cast<float>(front_deflection + roll), static_cast<float>(front_deflection - roll),
            static_cast<float>(rear_deflection + roll), static_cast<float>(rear_deflection - roll),
            static_cast<float>(speed_ * 3.05 * (1.0 - front_lock)),
            static_cast<float>(speed_ * 3.05 * (1.0 - front_lock)),
            static_cast<float>(speed_ * 3.2 * (1.0 + rear_slip)),
            static_cast<float>(speed_ * 3.2 * (1.0 + rear_slip * 0.8)),
            4.0f,
            static_cast<float>(wear_), static_cast<float>(wear_ + 0.002),
            static_cast<float>(wear_ + 0.004), static_cast<float>(wear_ + 0.005),
            static_cast<float>(gear_ * 16 + wheels_on),
        };
        writer_.sample(values);
    }

    DemoOutingOptions options_;
    TelemetryWriter& writer_;
    DemoTrack track_;
    std::vector<SpeedProfile> profiles_;  // one per lap of the plan cycle
    double dt_;

    double time_ = 0;
    double previous_time_ = 0;
    double distance_;  // from the line at the start of the out-lap (lap 0)
    double previous_distance_ = 0;
    double speed_ = 0;
    double long_accel_ = 0;
    int gear_ = 1;
    double last_shift_ = -1;
    long sample_count_ = 0;
    double wetness_ = 0;
    double wear_ = 1.0;
    TyreTemps fl_, fr_, rl_, rr_;

    std::mt19937 random_{20020058};
    std::uniform_real_distribution<double> uniform_{0.0, 1.0};
};

} // namespace

std::vector<std::string> demo_channel_names()
{
    return channel_names;
}

TelemetryHeader demo_telemetry_header()
{
    const DemoVehicleFiles files = demo_vehicle_files();
    TelemetryHeader header;
    header.driver = demo_driver;
    header.track_file = DemoTrack::track_file;
    header.channels = channel_names;
    header.tyre_checksum = files.tyre_checksum;
    header.vehicle_file = files.car;
    header.setup_file = "// Marsden Park qualifying set-up\r\n"
                        "[GENERAL]\r\n"
                        "FuelSetting=32\r\n"
                        "NumPitstopsSetting=0\r\n"
                        "[FRONTWING]\r\n"
                        "FwSetting=6\r\n"
                        "[REARWING]\r\n"
                        "RwSetting=9\r\n"
                        "[SUSPENSION]\r\n"
                        "FrontAntiSwaySetting=11\r\n"
                        "RearAntiSwaySetting=7\r\n"
                        "[CONTROLS]\r\n"
                        "SteerLockSetting=14\r\n"
                        "RearBrakeSetting=44\r\n";
    header.physics_file = files.physics;
    header.tyre_file = files.tyre;
    return header;
}

std::string demo_player_file()
{
    return std::string("[ DRIVER ]\r\n"
                       "Player Name=\"") + demo_driver + "\"\r\n"
           "Player Nick=\"RHale\"\r\n"
           "Helmet Colour=\"2\"\r\n"
           "[ CONTROLS ]\r\n"
           "Steering Sensitivity=\"0.85\"\r\n"
           "Throttle Deadzone=\"0.02\"";
}

std::string make_demo_outing(const DemoOutingOptions& options)
{
    TelemetryWriter writer(demo_telemetry_header());
    DemoOuting outing(options, writer);
    outing.drive();
    return writer.bytes();
}

} // namespace lapscope
