#include "lapscope/data/base/known_files.h"

#include <algorithm>
#include <array>

namespace lapscope {

namespace {

struct KnownFile {
    std::string_view signature;
    std::string_view name;
};

// Simulator files by signature: cars (model and tyre make, a version in brackets where the
// physics differ), physics settings files and tyre files. A car is listed under its byte and
// its line signature, so a vehicle file re-saved with other line ends or comments is still
// recognised. The rows depend on the signature key of chosen_values.h.
constexpr std::array known_files{
    KnownFile{"012182245085", "Vantor GT2 Kestrel"},
    KnownFile{"242169240058", "Vantor GT2 Kestrel"},
    KnownFile{"197128026244", "vantor_physics.ini"},
    KnownFile{"015213014069", "kestrel_medium.tbc"},
};

}  // namespace

std::string known_file_name(std::string_view signature)
{
    const auto row = std::ranges::find(known_files, signature, &KnownFile::signature);
    return std::string(row == known_files.end() ? "unknown" : row->name);
}

}  // namespace lapscope
