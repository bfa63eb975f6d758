#pragma once

// The demo outing on Marsden Park (demo_track.h): the player leaves the pits just after the
// start/finish line, drives an out-lap and flying laps and stops after the last crossing. The
// driver aims for a grip- and power-limited speed profile that differs a little from lap to
// lap and works throttle, brake and wheel towards it as a person would; the car answers within
// what engine, brakes and tyres give, and its revs, tyres, suspension and wheels follow.
// Driving aids and the weather change between laps. The outing is the same on every run, so
// files made from it can be compared byte for byte. Another driver, quicker and with a line of
// his own, drives the outing that the demo track's shipped reference lap comes from.

#include <string>
#include <vector>

#include "tools/telemetry_writer/telemetry_writer.h"

namespace lapscope {

// Who drives an outing, and how.
struct DemoDriver {
    const char* name;
    const char* nick;
    unsigned noise_seed;
    double pace_gain;   // on the pace every lap of the plan asks for
    double bend_share;  // of the road's curvature that his line turns through
    // The line: this many metres towards the inside per unit of the road's curvature, at most
    // `line_limit` metres, with the innermost point `apex_delay` metres after the bend's.
    double line_gain;
    double line_limit;
    double apex_delay;
};

// The player of the demo outing.
inline constexpr DemoDriver demo_player{"Robin Hale", "RHale", 20020058, 1.0, 1.0, 350.0, 4.5, 0.0};
// The driver of the shipped reference lap: about a second a lap quicker, on a late-apex line
// that cuts the bends less.
inline constexpr DemoDriver demo_reference_driver{"Kit Moreau", "KMoreau", 20020315, 1.0, 0.95, 250.0, 3.5, 18.0};

inline constexpr const char* demo_driver = demo_player.name;

struct DemoOutingOptions {
    DemoDriver driver = demo_player;
    int flying_laps = 7;
    // Above 0: drive as many laps as fill this many seconds and end the file there instead.
    double duration_seconds = 0;
    double samples_per_second = 50;
};

// The channels the simulator records, in its order and spelling; the legality byte is last.
std::vector<std::string> demo_channel_names();

// Driver, track, channels and the embedded car, setup, physics and tyre files, whose
// signatures and tyre checksum the program knows.
TelemetryHeader demo_telemetry_header(const DemoDriver& driver = demo_player);

// The player's file in the simulator's save folder (<driver>/<driver>.plr).
std::string demo_player_file(const DemoDriver& driver = demo_player);

// The whole telemetry file.
std::string make_demo_outing(const DemoOutingOptions& options);

}  // namespace lapscope
