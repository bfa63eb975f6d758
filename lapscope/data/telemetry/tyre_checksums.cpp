#include "lapscope/data/telemetry/tyre_checksums.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lapscope {

namespace {

struct TyreChecksum {
    int32_t checksum;
    std::string_view tyre_file;
};

// The simulator's tyre checksums: one row per release of a tyre file, so several rows name the
// same file. The demo outing's tyres are kestrel_medium.tbc (demo_vehicle_files.cpp).
constexpr std::array tyre_checksums{
    TyreChecksum{730214, "kestrel_medium.tbc"}, TyreChecksum{731102, "kestrel_medium.tbc"},
    TyreChecksum{702958, "kestrel_soft.tbc"},   TyreChecksum{703417, "kestrel_soft.tbc"},
    TyreChecksum{761530, "kestrel_hard.tbc"},   TyreChecksum{688245, "kestrel_wet.tbc"},
    TyreChecksum{689003, "kestrel_wet.tbc"},    TyreChecksum{812776, "vantor_soft.tbc"},
    TyreChecksum{813391, "vantor_soft.tbc"},    TyreChecksum{845120, "vantor_hard.tbc"},
    TyreChecksum{846054, "vantor_hard.tbc"},    TyreChecksum{799861, "vantor_wet.tbc"},
    TyreChecksum{-41877, "vantor_wet.tbc"},
};

}  // namespace

std::string tyre_name_for_checksum(int32_t checksum)
{
    const auto row = std::ranges::find(tyre_checksums, checksum, &TyreChecksum::checksum);
    return std::string(row == tyre_checksums.end() ? "" : row->tyre_file);
}

}  // namespace lapscope
