#pragma once

#include <filesystem>
#include <string>

namespace lapscope {

// The machine identifiers every outing text carries.
class MachineIds {
public:
    virtual ~MachineIds() = default;

    // The hardware address of the network adapter.
    virtual std::string network_adapter_id() = 0;
    // The id of the volume that holds `folder`.
    virtual std::string disk_serial_id(const std::filesystem::path& folder) = 0;
};

}  // namespace lapscope
