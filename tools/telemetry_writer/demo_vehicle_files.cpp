/*
 * Returns the three embedded file texts as fixed literals with CR LF line ends, together with the
 * tyre checksum the telemetry header carries, so every call yields identical bytes.
 */
#include "tools/telemetry_writer/demo_vehicle_files.h"

namespace lapscope {

DemoVehicleFiles demo_vehicle_files()
{
    // Designated initializers must keep the struct's declaration order: car, physics, tyre, then
    // the checksum.
    return {
        .car = "// Vantor GT2 on Kestrel tyres\r\n"
               "[GENERAL]\r\n"
               "Rules=0\r\n"
               "Mass=1150.0\r\n"
               "SemiAuto=0            // the player's gearbox choice\r\n"
               "FuelTankPos=(0.00, 0.20, -0.80)\r\n"
               "\r\n"
               "[ENGINE]\r\n"
               "RevLimit=8800\r\n"
               "[DRIVELINE]\r\n"
               "ForwardGears=6\r\n",
        .physics = "[PHYSICS]\r\n"
                   "Gravity=9.81\r\n"
                   "AirDensity=1.225\r\n"
                   "TyreWear=1\r\n",
        .tyre = "[COMPOUND]\r\n"
                "Name=\"Kestrel Medium\"\r\n"
                "DryLatLong=(1.62, 1.58)\r\n"
                "Heating=(0.0125, 0.0095)\r\n",
        .tyre_checksum = 730214,
    };
}

}  // namespace lapscope
