#include "tools/telemetry_writer/demo_outing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

#include "tools/telemetry_writer/demo_track.h"
#include "tools/telemetry_writer/demo_vehicle_files.h"

namespace lapscope {

namespace {

constexpr double pi = std::numbers::pi;
constexpr double g = 9.81;
constexpr double pit_exit = 60;           // metres after the line where the car joins the track
constexpr double pit_lane_end = 320;      // the speed limit holds up to here
constexpr double pit_speed_limit = 22;    // metres per second
constexpr double stop_after_line = 0.12;  // the in-lap ends this fraction of a lap after the line
constexpr double wide_at_sweeper = 2950;  // metres into the lap where a wide line leaves the road
constexpr double excursion_length = 60;

// The car. Accelerations are in metres per second squared.
constexpr double top_speed = 81;          // metres per second, where drag takes all the power
constexpr double full_brakes = 16.4;      // what the brakes give at full pedal, more than the tyres take
constexpr double wheelbase = 3.0;         // metres
constexpr double half_track = 0.8;        // metres from the car's centre line to a wheel
constexpr double steering_lock = 0.26;    // road-wheel angle at full lock, radians
constexpr double understeer = 0.0022;     // more road-wheel angle per m/s^2 of lateral acceleration
constexpr double straight_ahead = 0.004;  // steering that keeps the car straight against the road's camber
// Top speed of each gear at the rev limit (index = gear).
constexpr std::array<double, 7> gear_top_speed{0, 21, 33, 45, 56, 67, 82};
constexpr double rev_limit = 8800;
constexpr double idle_rpm = 1800;
constexpr double shift_time = 0.18;  // seconds from one gear change to the next
// Suspension deflections and ride heights standing still, metres.
constexpr double front_static_deflection = 0.020;
constexpr double rear_static_deflection = 0.026;
constexpr double front_ride_height = 0.048;
constexpr double rear_ride_height = 0.070;
constexpr double wet_grip_loss =
    0.15;  // share of the grip a soaked track takes that the driver's plan does not allow for
// Wheel rotation per metre travelled when rolling freely, front and rear: the loaded tyres
// roll a little smaller than the analysis assumes, which its wheelspin offsets allow for.
constexpr double front_rotation = 3.05 * 1.04;
constexpr double rear_rotation = 3.2 * 1.06;

// The channels in the simulator's spelling; the order matters to write_sample() below.
// clang-format off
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
// clang-format on

double drag(double speed)
{
    return 0.4 + 0.0011 * speed * speed;
}

// Full-throttle acceleration left over after drag.
double power_acceleration(double speed, double pace)
{
    return pace * (9.6 - 0.095 * speed) * std::clamp((top_speed - speed) / 12.0, 0.0, 1.0);
}

// The most drive the rear tyres put down; less the more of the cornering grip is in use
// (`cornering`, 0 .. 1).
double traction(double speed, double pace, double cornering)
{
    return pace * (7.2 + 0.1 * speed) * (1.0 - 0.7 * std::min(1.0, cornering * cornering));
}

// The most braking the tyres take; downforce adds to it with speed.
double braking_grip(double speed, double pace)
{
    return pace * (10.5 + 0.07 * speed);
}

double cornering_grip(double pace)
{
    return 14.35 * pace;
}

// Net acceleration at full throttle: the engine or the rear tyres, whichever gives out first.
double full_throttle_acceleration(double speed, double pace, double cornering)
{
    return std::min(power_acceleration(speed, pace), traction(speed, pace, cornering) - drag(speed));
}

// The braking the driver plans on: a little short of what tyres and drag give, to have some
// in hand, and less the more of the cornering grip is in use (`cornering`, 0 .. 1), so that
// he trails off the brakes as he turns in.
double planned_braking(double speed, double pace, double cornering)
{
    return 0.92 * (braking_grip(speed, pace) * std::sqrt(std::max(0.2, 1.0 - cornering * cornering)) + drag(speed));
}

// Moves `value` towards `target` as a lag of `seconds` does over one step of `dt`.
double lag(double& value, double target, double seconds, double dt)
{
    value += (target - value) * dt / (seconds + dt);
    return value;
}

// Moves a pedal towards `wanted`, a full travel taking at least `press` seconds down and
// `release` seconds up.
double move_pedal(double pedal, double wanted, double press, double release, double dt)
{
    return std::clamp(wanted, pedal - dt / release, pedal + dt / press);
}

// The noise of the outing, the same on every run and with every standard library.
class Jitter {
public:
    explicit Jitter(unsigned seed) : random_(seed) {}

    // Uniform in -size .. size.
    double noise(double size)
    {
        return size * (2.0 * static_cast<double>(random_()) / static_cast<double>(std::mt19937::max()) - 1.0);
    }

private:
    std::mt19937 random_;
};

// Noise that wanders slowly and smoothly: random steps smoothed twice over `seconds`, about
// as large whatever the sample rate.
class Wander {
public:
    double next(Jitter& jitter, double size, double seconds, double dt)
    {
        const double share = dt / (seconds + dt);
        lag(rough_, jitter.noise(size * std::sqrt((2.0 - share) / share)), seconds, dt);
        return lag(value_, rough_, seconds, dt);
    }

private:
    double rough_ = 0;
    double value_ = 0;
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
    // clang-format off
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
    // clang-format on
    return plans[static_cast<size_t>(lap) % plans.size()];
}

// The fastest the car can go at each point of the lap at a given pace: cornering grip, then
// acceleration out of and braking into every bend.
class SpeedProfile {
public:
    // `bend_share`: how much of the road's curvature the driver's line turns through.
    SpeedProfile(const DemoTrack& track, double pace, double bend_share)
        : step_(track.length() / points)
        , speed_(points)
    {
        std::vector<double> curvature(points);
        for (int i = 0; i < points; ++i) {
            curvature[i] = std::fabs(track.at(i * step_).curvature) * bend_share;
            speed_[i] = std::min(top_speed, std::sqrt(cornering_grip(pace) / std::max(curvature[i], 1e-6)));
        }
        for (int round = 0; round < 2; ++round) {
            for (int i = 1; i <= points; ++i) {
                const double before = speed_[(i - 1) % points];
                const double cornering = before * before * curvature[i % points] / cornering_grip(pace);
                const double gain = std::max(0.0, full_throttle_acceleration(before, pace, cornering));
                double& here = speed_[i % points];
                here = std::min(here, std::sqrt(before * before + 2 * gain * step_));
            }
            for (int i = points - 1; i >= 0; --i) {
                const double after = speed_[(i + 1) % points];
                const double cornering = after * after * curvature[i] / cornering_grip(pace);
                speed_[i] = std::min(speed_[i],
                                     std::sqrt(after * after + 2 * planned_braking(after, pace, cornering) * step_));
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

private:
    static constexpr int points = 4000;
    double step_;
    std::vector<double> speed_;
};

// A sequential gearbox: up near the rev limit, down a gear at a time under braking.
class Gearbox {
public:
    int gear() const { return gear_; }
    double last_shift() const { return last_shift_; }

    void follow(double speed, double time)
    {
        if (time - last_shift_ < shift_time)
            return;
        if (gear_ < 6 && speed > 0.965 * top(gear_))
            shift(+1, time);
        else if (gear_ > 1 && speed < 0.86 * top(gear_ - 1))
            shift(-1, time);
    }

    void select_neutral() { gear_ = 0; }

private:
    static double top(int gear) { return gear_top_speed[static_cast<size_t>(gear)]; }
    void shift(int by, double time)
    {
        gear_ += by;
        last_shift_ = time;
    }

    int gear_ = 1;
    double last_shift_ = -1;
};

// One tyre's surface temperatures in kelvin: a carcass that warms slowly towards what the
// running asks, and a tread that heats within a second or two where the tyre works, most on
// the shoulder the bend loads; camber works the inner shoulder all the time.
class Tyre {
public:
    // `work`: how hard the tyre is used (0 rolling straight, about 2 for the loaded tyre at the
    // limit); `outside`: -1 on the inside of a bend .. 1 on the outside.
    void run(double track_temp, double wetness, double work, double outside, double speed, double dt)
    {
        lag(carcass_, track_temp + 38.0 + 14.0 * work - 10.0 * wetness, 30.0, dt);
        const double heat = 10.0 * work * (1.0 - 0.4 * wetness);
        lag(outer_, heat * (1.0 + 0.6 * outside), 1.5, dt);
        lag(centre_, heat + 0.05 * speed, 1.5, dt);
        lag(inner_, heat * (1.0 - 0.4 * outside) + 6.0, 1.5, dt);
    }

    double outer() const { return carcass_ + outer_; }
    double centre() const { return carcass_ + centre_; }
    double inner() const { return carcass_ + inner_; }

private:
    double carcass_ = 305;
    double outer_ = 0, centre_ = 0, inner_ = 6;  // above the carcass
};

// Bumps in the road under the left (side -1) or right (side 1) wheels, metres: a few waves
// that fit a whole number of times into the lap, so they lie in the same places every lap.
double road_bump(double lap_s, double lap_length, double side)
{
    static constexpr std::array<std::array<double, 2>, 5> waves{{
        {525, 0.0005}, {341, 0.0007}, {219, 0.0009}, {123, 0.0012}, {62, 0.0018},  // waves per lap, height
    }};
    double bump = 0;
    double phase = 0;
    for (const auto& [count, height] : waves) {
        phase += 1.0 + 0.9 * side;
        bump += height * std::sin(2 * pi * count * lap_s / lap_length + phase);
    }
    return bump;
}

// The ridged kerb on the inside at the apex of the quicker bends: its rise under the inside
// wheels, metres.
double kerb_rise(double curvature, double speed, double lap_s)
{
    const double on_kerb = std::clamp((std::fabs(curvature) - 0.0135) / 0.0025, 0.0, 1.0) *
                           std::clamp((speed - 24.0) / 6.0, 0.0, 1.0);
    return on_kerb * 0.006 * (0.5 + 0.5 * std::sin(2 * pi * lap_s / 2.4));
}

// How sharply `height` bends at `s`, per metre, from its values `step` metres either side.
template <typename Height>
double bend_of(const Height& height, double s, double step)
{
    return (height(s + step) - 2 * height(s) + height(s - step)) / (step * step);
}

// Drives the outing sample by sample and writes it.
class DemoOuting {
public:
    DemoOuting(const DemoOutingOptions& options, TelemetryWriter& writer)
        : options_(options)
        , writer_(writer)
        , dt_(1.0 / options.samples_per_second)
        , jitter_(options.driver.noise_seed)
        , distance_(pit_exit)
    {
        profiles_.emplace_back(track_, plan_for(0).pace, options.driver.bend_share);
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
    LapPlan plan() const { return plan_for(lap()); }

    // The plan of `lap` as this driver drives it.
    LapPlan plan_for(int lap) const
    {
        LapPlan plan = plan_for_lap(lap);
        plan.pace *= options_.driver.pace_gain;
        return plan;
    }

    bool in_lap() const { return options_.duration_seconds <= 0 && lap() > options_.flying_laps; }

    bool finished() const
    {
        if (options_.duration_seconds > 0)
            return time_ >= options_.duration_seconds;
        return in_lap() && speed_ < 0.3;
    }

    const SpeedProfile& profile()
    {
        while (static_cast<int>(profiles_.size()) <= lap() % 8)
            profiles_.emplace_back(track_, plan_for(static_cast<int>(profiles_.size())).pace,
                                   options_.driver.bend_share);
        return profiles_[static_cast<size_t>(lap() % 8)];
    }

    // The speed the driver aims for at `s` metres into the current lap.
    double target_speed(double s)
    {
        double target = profile().at(s);
        if (in_lap())
            target = std::min(target, std::sqrt(2 * 6.0 * std::max(0.0, stop_after_line * track_.length() - s)));
        if (lap() == 0 && s < pit_lane_end)
            target = std::min(target, pit_speed_limit);
        return target;
    }

    // The curvature the car follows at `s` metres into the lap: the road's, opened by the driver's line, except on the
    // wide lap, where the driver unwinds the lock as the car runs wide and adds it to come back.
    double bend_driven(double s) const
    {
        const double bend = track_.at(s).curvature * options_.driver.bend_share;
        const double into_excursion = s - wide_at_sweeper;
        if (!plan().runs_wide || into_excursion <= 0 || into_excursion >= excursion_length)
            return bend;
        return bend * (1.0 - 0.5 * std::sin(2 * pi * into_excursion / excursion_length));
    }

    // Moves the car on by one sample: the driver works the pedals and the car answers within
    // what engine, brakes and tyres give.
    void advance()
    {
        const LapPlan now = plan();
        const double previous_speed = speed_;
        const double bend = bend_driven(lap_distance());
        const double cornering = speed_ * speed_ * std::fabs(bend) / cornering_grip(now.pace);
        work_pedals(now.pace);

        // Drive: what the throttle asks, up to what the rear tyres put down. Traction control
        // cuts the engine back to that; without it the rear wheels spin up.
        const double asked = throttle_pedal_ * (power_acceleration(speed_, now.pace) + drag(speed_));
        const double wet = 1.0 - wet_grip_loss * wetness_;
        const double grip = traction(speed_, now.pace, cornering) * wet;
        const double drive = std::min(asked, grip);
        const bool traction_control = (now.aids1 & 0x03) != 0;
        engine_throttle_ = traction_control && asked > drive ? throttle_pedal_ * drive / asked : throttle_pedal_;
        wheelspin_ = traction_control ? std::min(0.03, 0.02 * (asked - drive))
                                      : std::min(0.3, 0.25 * (asked - drive) / grip);
        drive_share_ = drive / grip;

        // Braking: what the pedal asks, up to what the tyres take; beyond that the fronts lock.
        const double tyre_braking = braking_grip(speed_, now.pace) * wet;
        const double braking = brake_pedal_ * full_brakes;
        front_lock_ = std::max(0.0, braking - tyre_braking) / tyre_braking;

        speed_ = std::max(0.0, speed_ + (drive - drag(speed_) - std::min(braking, tyre_braking)) * dt_);
        previous_distance_ = distance_;
        distance_ += 0.5 * (speed_ + previous_speed) * dt_;
        long_accel_ = (speed_ - previous_speed) / dt_;
        previous_time_ = time_;
        time_ += dt_;
        ++sample_count_;
        turn_wheel();
    }

    // The driver asks for the acceleration the speeds he aims for call for here, more or less
    // as the car is slower or faster than them, and works the pedals towards it: quickly off
    // the throttle and hard onto the brakes, easing off them into the bend, rolling on the
    // throttle over most of a second.
    void work_pedals(double pace)
    {
        constexpr double step = 1.0;  // metres on to the next speed looked at
        const double here = target_speed(lap_distance());
        const double next = target_speed(lap_distance() + step);
        const double wanted = here < 0.5 ? -3.0 : (next * next - here * here) / (2 * step) + 3.0 * (here - speed_);
        const double resistance = drag(speed_);
        double throttle = 0;
        double brake = 0;
        if (wanted >= -resistance)
            throttle = (wanted + resistance) / (power_acceleration(speed_, pace) + resistance);
        else
            brake = (-wanted - resistance) / full_brakes;
        if (brake_pedal_ > 0.15)
            throttle = 0;  // off the brakes before back on the throttle
        brake_pedal_ = move_pedal(brake_pedal_, std::clamp(brake, 0.0, 1.0), 0.10, 0.30, dt_);
        throttle_pedal_ = move_pedal(throttle_pedal_, std::clamp(throttle, 0.0, 1.0), 0.65, 0.07, dt_);
    }

    // The driver's hands: the road-wheel angle the bend a moment ahead needs, more as the
    // lateral acceleration builds (the car understeers), small corrections and opposite lock
    // when the rear steps out. The simulator smooths what the wheel sends a little.
    void turn_wheel()
    {
        const double ahead = bend_driven(lap_distance() + 0.12 * speed_);
        const double angle = wheelbase * ahead + understeer * speed_ * speed_ * ahead;
        const double hands = angle / steering_lock + straight_ahead + corrections_.next(jitter_, 0.012, 0.3, dt_) -
                             1.5 * wheelspin_ * std::clamp(ahead / 0.005, -1.0, 1.0);
        unfiltered_steering_ = std::clamp(hands * (1.0 + jitter_.noise(0.03)) + jitter_.noise(0.0015), -1.0, 1.0);
        lag(steering_, unfiltered_steering_, 0.04, dt_);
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
        track_temp_ = 303.0 + 2.0 * std::sin(minutes / 50.0) - 7.0 * wetness_;
        TelemetryConditions conditions;
        conditions.aids1 = now.aids1;
        conditions.aids2 = now.aids2;
        conditions.rain = static_cast<float>(now.rain);
        conditions.track_dampness = static_cast<float>(wetness_);
        conditions.air_temp_kelvin = static_cast<float>(291.4 + 1.2 * std::sin(minutes / 40.0) - 1.5 * now.rain);
        conditions.track_temp_kelvin = static_cast<float>(track_temp_);
        writer_.conditions(conditions);
    }

    // A pedal as its sensor reads it: a little jitter part-way down, none against the stops.
    double pedal_reading(double pedal, double jitter)
    {
        return std::clamp(pedal + jitter_.noise(jitter) * 4.0 * pedal * (1.0 - pedal), 0.0, 1.0);
    }

    // How far the clutch is still in as the car pulls away from its pit box.
    double pulling_away() const
    {
        return lap() == 0 && lap_distance() < pit_exit + 30 ? std::clamp(1.0 - speed_ / 8.0, 0.0, 1.0) : 0.0;
    }

    double clutch() const
    {
        double clutch = pulling_away();
        if (in_lap())
            clutch = std::max(clutch, (6.0 - speed_) / 4.0);  // stopping
        if ((plan().aids2 & 0x01) != 0)
            clutch = std::max(clutch, 1.0 - (time_ - gearbox_.last_shift()) / 0.12);  // the auto clutch at each change
        return std::clamp(clutch, 0.0, 1.0);
    }

    // Tyres: the loaded outside tyres and the braking fronts and driving rears work hardest.
    void run_tyres(double lateral_g, double long_g)
    {
        const double braking_g = std::max(0.0, -long_g);
        const double driving_g = std::max(0.0, long_g);
        const double cornering_work = 0.7 * std::fabs(lateral_g);
        const double front_work = cornering_work + 0.6 * braking_g;
        const double rear_work = cornering_work + 0.3 * braking_g + 0.5 * driving_g + 4.0 * wheelspin_;
        const double front_load = 1.0 + 0.25 * (braking_g - driving_g);
        const double rear_load = 1.0 - 0.25 * (braking_g - driving_g);
        const double outside_right = std::clamp(lateral_g / 1.5, -1.0, 1.0);
        const auto run = [&](Tyre& tyre, double load, double work, double outside) {
            tyre.run(track_temp_, wetness_, std::max(0.1, load) * work, outside, speed_, dt_);
        };
        run(fl_, front_load - 0.5 * lateral_g, front_work, -outside_right);
        run(fr_, front_load + 0.5 * lateral_g, front_work, outside_right);
        run(rl_, rear_load - 0.5 * lateral_g, rear_work, -outside_right);
        run(rr_, rear_load + 0.5 * lateral_g, rear_work, outside_right);
    }

    // Suspension deflections in metres, fl, fr, rl, rr: the body sinks on its downforce,
    // pitches and rolls a moment after the accelerations build, and the wheels follow the bumps
    // and kerbs of the road (the rears a wheelbase after the fronts) at `s` into the lap.
    std::array<double, 4> deflections(double s, double bend, double lateral_g, double long_g)
    {
        lag(body_long_g_, long_g, 0.12, dt_);
        lag(body_lat_g_, lateral_g, 0.12, dt_);
        const double downforce = speed_ * speed_;
        const double front_body = front_static_deflection + 0.0000033 * downforce - 0.0055 * body_long_g_;
        const double rear_body = rear_static_deflection + 0.0000026 * downforce + 0.004 * body_long_g_;
        const auto wheel = [&](double body, double at, double side) {
            const bool inside = side * bend < 0;  // the left wheels (side -1) are inside a left bend
            return body + 0.0045 * side * body_lat_g_ + road_bump(at, track_.length(), side) +
                   (inside ? kerb_rise(bend, speed_, at) : 0.0) + jitter_.noise(0.00015);
        };
        return {wheel(front_body, s, -1), wheel(front_body, s, 1), wheel(rear_body, s - wheelbase, -1),
                wheel(rear_body, s - wheelbase, 1)};
    }

    // Vertical acceleration at `s` into the lap: crests and dips at speed, and what the bumps
    // and kerbs pass on to the body.
    double vertical_acceleration(double s, double bend)
    {
        const double length = track_.length();
        const double hill = bend_of([&](double at) { return track_.at(at).y; }, s, 10.0);
        const double road = bend_of(
            [&](double at) {
            return 0.5 * (road_bump(at, length, -1) + road_bump(at, length, 1) + kerb_rise(bend, speed_, at));
            },
            s, 0.5);
        return speed_ * speed_ * (hill + 0.3 * road) + jitter_.noise(0.15);
    }

    void write_sample()
    {
        const double s = lap_distance();
        const TrackPoint point = track_.at(distance_);
        const LapPlan now = plan();
        // Running wide: a smooth swing out over the outside edge of the sweeper and back.
        const double into_excursion = s - wide_at_sweeper;
        const double swing = now.runs_wide && into_excursion > 0 && into_excursion < excursion_length
                                 ? std::sin(pi * into_excursion / excursion_length)
                                 : 0.0;
        const bool off_road = swing > 0.6;

        // Racing line: towards the inside of bends, as this driver takes them.
        const DemoDriver& driver = options_.driver;
        const double line = std::clamp(track_.at(distance_ - driver.apex_delay).curvature * driver.line_gain,
                                       -driver.line_limit, driver.line_limit);
        const double offset = line + swing * (-9.0 - line);  // the sweeper bends left: outside is right
        const double x = point.x - std::sin(point.heading) * offset;
        const double z = point.z + std::cos(point.heading) * offset;
        // The speed along the line the car takes (shorter than the centre line on the inside of
        // a bend, longer while it swings across): what the wheels and the engine turn with.
        const double path_speed = sample_count_ == 0 ? speed_ : std::hypot(x - previous_x_, z - previous_z_) / dt_;
        previous_x_ = x;
        previous_z_ = z;

        // A left bend (positive curvature) throws the car's weight onto its right-hand wheels.
        const double bend = bend_driven(s);
        const double lateral = speed_ * speed_ * bend;
        const double lateral_g = lateral / g;
        const double long_g = long_accel_ / g;

        // Controls as the simulator records them; the throttle it passes on is what traction
        // control leaves of the pedal, smoothed a little and never more than the pedal asks.
        const double unfiltered_throttle = pedal_reading(throttle_pedal_, 0.008);
        lag(throttle_, std::clamp(engine_throttle_ + 0.5 * (unfiltered_throttle - throttle_pedal_), 0.0, 1.0), 0.03,
            dt_);
        throttle_ = std::min(throttle_, unfiltered_throttle);
        const double brake = pedal_reading(brake_pedal_, 0.01);
        const double clutch_pedal = clutch();

        const double rear_slip = 0.015 * drive_share_ + wheelspin_ - 0.01 * brake_pedal_;
        if (in_lap() && speed_ < 0.3)
            gearbox_.select_neutral();
        else
            gearbox_.follow(path_speed * (1.0 + rear_slip), time_);
        const double gear_top = gear_top_speed[static_cast<size_t>(gearbox_.gear())];
        const double wheel_rpm = gearbox_.gear() == 0 ? 0.0 : rev_limit * path_speed * (1.0 + rear_slip) / gear_top;
        const double clutch_slip_rpm = 4000.0 * pulling_away() * throttle_pedal_;
        const double rpm = std::clamp(wheel_rpm + clutch_slip_rpm, idle_rpm, rev_limit) + jitter_.noise(15.0);

        run_tyres(lateral_g, long_g);
        const std::array<double, 4> deflection = deflections(s, bend, lateral_g, long_g);
        const auto front_height = [](double deflection) {
            return front_ride_height - 0.9 * (deflection - front_static_deflection);
        };
        const auto rear_height = [](double deflection) {
            return rear_ride_height - 0.9 * (deflection - rear_static_deflection);
        };

        // Wheel rotations: the inside wheels of a bend turn slower than the outside ones; the
        // fronts slip a little under braking and lock when the brakes ask more than the tyres
        // take (anti-lock brakes hold them near the limit); the rears slip a little under power
        // and spin when the throttle asks too much.
        const bool anti_lock = (now.aids1 & 0x0C) != 0;
        const double front_slip = -0.02 * brake_pedal_ -
                                  (anti_lock ? std::min(0.04, front_lock_) : std::min(0.3, 2.0 * front_lock_));
        const auto rotation = [&](double per_metre, double side, double slip) {
            return static_cast<float>(path_speed * per_metre * (1.0 + side * half_track * bend) * (1.0 + slip));
        };

        const double wear_rate = dt_ * (0.000012 + 0.000010 * std::fabs(lateral_g) + 0.000006 * std::fabs(long_g));
        wear_ -= wear_rate;

        const int wheels_on = off_road ? 0x03 : 0x0F;
        // clang-format off
        const std::vector<float> values{
            static_cast<float>(time_),
            static_cast<float>(x),
            static_cast<float>(point.y),
            static_cast<float>(z),
            static_cast<float>(long_accel_ + jitter_.noise(0.12)),
            static_cast<float>(lateral + jitter_.noise(0.15)),
            static_cast<float>(vertical_acceleration(s, bend)),
            // Chassis slip angle: grows with the lateral acceleration and as the rear steps out.
            static_cast<float>(0.02 * lateral_g + 0.5 * wheelspin_ * std::clamp(bend / 0.005, -1.0, 1.0) + jitter_.noise(0.0015)),
            static_cast<float>(rpm),
            static_cast<float>(throttle_),
            static_cast<float>(unfiltered_throttle),
            static_cast<float>(brake),
            static_cast<float>(steering_),
            static_cast<float>(unfiltered_steering_),
            static_cast<float>(clutch_pedal),
            static_cast<float>(fl_.outer()), static_cast<float>(fl_.centre()), static_cast<float>(fl_.inner()),
            static_cast<float>(fr_.inner()), static_cast<float>(fr_.centre()), static_cast<float>(fr_.outer()),
            static_cast<float>(rl_.outer()), static_cast<float>(rl_.centre()), static_cast<float>(rl_.inner()),
            static_cast<float>(rr_.inner()), static_cast<float>(rr_.centre()), static_cast<float>(rr_.outer()),
            static_cast<float>(front_height(deflection[0])), static_cast<float>(front_height(deflection[1])),
            static_cast<float>(rear_height(deflection[2])), static_cast<float>(rear_height(deflection[3])),
            static_cast<float>(deflection[0]), static_cast<float>(deflection[1]),
            static_cast<float>(deflection[2]), static_cast<float>(deflection[3]),
            rotation(front_rotation, -1, front_slip),
            rotation(front_rotation, 1, front_slip),
            rotation(rear_rotation, -1, rear_slip),
            rotation(rear_rotation, 1, rear_slip),
            4.0f,
            static_cast<float>(wear_), static_cast<float>(wear_ + 0.002),
            static_cast<float>(wear_ + 0.004), static_cast<float>(wear_ + 0.005),
            static_cast<float>(gearbox_.gear() * 16 + wheels_on),
        };
        // clang-format on
        writer_.sample(values);
    }

    DemoOutingOptions options_;
    TelemetryWriter& writer_;
    DemoTrack track_;
    std::vector<SpeedProfile> profiles_;  // one per lap of the plan cycle
    double dt_;
    Jitter jitter_;

    double time_ = 0;
    double previous_time_ = 0;
    double distance_;  // from the line at the start of the out-lap (lap 0)
    double previous_distance_ = 0;
    double previous_x_ = 0;
    double previous_z_ = 0;
    double speed_ = 0;
    double long_accel_ = 0;
    long sample_count_ = 0;

    // The driver and how the car answers.
    double throttle_pedal_ = 0;
    double brake_pedal_ = 0;
    double engine_throttle_ = 0;  // the pedal less what traction control takes
    double throttle_ = 0;         // as the simulator records it
    double drive_share_ = 0;      // of the rear tyres' traction
    double wheelspin_ = 0;        // rear wheels, beyond the usual slip
    double front_lock_ = 0;       // how far the brakes ask beyond what the tyres take, as a share
    double steering_ = 0;
    double unfiltered_steering_ = 0;
    Wander corrections_;
    Gearbox gearbox_;

    double wetness_ = 0;
    double track_temp_ = 303;
    double wear_ = 1.0;
    Tyre fl_, fr_, rl_, rr_;
    double body_long_g_ = 0;  // the accelerations the body has pitched and rolled to
    double body_lat_g_ = 0;
};

}  // namespace

std::vector<std::string> demo_channel_names()
{
    return channel_names;
}

TelemetryHeader demo_telemetry_header(const DemoDriver& driver)
{
    const DemoVehicleFiles files = demo_vehicle_files();
    TelemetryHeader header;
    header.driver = driver.name;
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

std::string demo_player_file(const DemoDriver& driver)
{
    return std::string("[ DRIVER ]\r\n"
                       "Player Name=\"") +
           driver.name +
           "\"\r\n"
           "Player Nick=\"" +
           driver.nick +
           "\"\r\n"
           "Helmet Colour=\"2\"\r\n"
           "[ CONTROLS ]\r\n"
           "Steering Sensitivity=\"0.85\"\r\n"
           "Throttle Deadzone=\"0.02\"";
}

std::string make_demo_outing(const DemoOutingOptions& options)
{
    TelemetryWriter writer(demo_telemetry_header(options.driver));
    DemoOuting outing(options, writer);
    outing.drive();
    return writer.bytes();
}

}  // namespace lapscope
