#pragma once

// The simulator files that the demo telemetry file carries: a car, its physics settings and its
// tyres. Their signatures are rows of the known-file table (known_files.cpp), so a telemetry
// file made with them loads with named car, physics and tyre files.

#include <cstdint>
#include <string>

namespace lapscope {

struct DemoVehicleFiles {
    std::string car;      // vehicle file (.hdv); known as "Vantor GT2 Kestrel"
    std::string physics;  // physics settings file (.ini); known as "vantor_physics.ini"
    std::string tyre;     // tyre file (.tbc); known as "kestrel_medium.tbc"
    // The telemetry header's tyre checksum for these tyres; the tyre checksum table maps it
    // to "kestrel_medium.tbc".
    std::int32_t tyre_checksum = 0;
};

DemoVehicleFiles demo_vehicle_files();

}  // namespace lapscope
