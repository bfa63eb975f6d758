#pragma once

// The demo outing on Marsden Park (demo_track.h): the player leaves the pits just after the
// start/finish line, drives an out-lap and flying laps and stops after the last crossing. The
// driver aims for a grip- and power-limited speed profile that differs a little from lap to
// lap and works throttle, brake and wheel towards it as a person would; the car answers within
// what engine, brakes and tyres give, and its revs, tyres, suspension and wheels follow.
// Driving aids and the weather change between laps. The outing is the same on every run, so
// files made from it can be compared byte for byte.

#include <string>
#include <vector>

#include "tools/telemetry_writer/telemetry_writer.h"

namespace lapscope {

inline constexpr const char* demo_driver = "Robin Hale";

struct DemoOutingOptions {
    int flying_laps = 7;
    // Above 0: drive as many laps as fill this many seconds and end the file there instead.
    double duration_seconds = 0;
    double samples_per_second = 50;
};

// The channels the simulator records, in its order and spelling; the legality byte is last.
std::vector<std::string> demo_channel_names();

// Driver, track, channels and the embedded car, setup, physics and tyre files, whose
// signatures and tyre checksum the program knows.
TelemetryHeader demo_telemetry_header();

// The player's file in the simulator's save folder (<driver>/<driver>.plr).
std::string demo_player_file();

// The whole telemetry file.
std::string make_demo_outing(const DemoOutingOptions& options);

} // namespace lapscope
