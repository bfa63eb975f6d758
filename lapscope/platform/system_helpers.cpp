#include "lapscope/platform/system_helpers.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "lapscope/platform/desktop.h"
#include "lapscope/platform/top_level_windows.h"

namespace lapscope {

namespace {

// Nice values of the calling thread: the most urgent there is, and the default.
constexpr int time_critical_nice = -20;
constexpr int normal_nice = 0;
constexpr int hardware_address_length = 6;

void set_thread_nice(int nice)
{
    // Raising needs the right to (root or CAP_SYS_NICE); without it the thread stays as it is.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
}

char ascii_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string upper_hex(const unsigned char* bytes, int count)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < count; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace

void raise_thread_priority()
{
    set_thread_nice(time_critical_nice);
}

void normal_thread_priority()
{
    set_thread_nice(normal_nice);
}

std::string screen_resolution_text()
{
    const QSize size = screen_size();
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

bool is_simulator_title(const std::string& title)
{
    const std::string_view prefix = simulator_title_prefix;
    if (title.size() < prefix.size())
        return false;
    return std::equal(prefix.begin(), prefix.end(), title.begin(),
                      [](char wanted, char actual) { return wanted == ascii_lower(actual); });
}

void activate_simulator_window()
{
    // The walk goes from the top of the stacking order down and the last match wins.
    const std::vector<TopLevelWindow> windows = top_level_windows();
    std::optional<unsigned long> found;
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (is_simulator_title(window->title))
            found = window->id;
    }
    if (found)
        activate_window(*found);
}

std::string disk_serial_id(const std::filesystem::path& folder)
{
    struct statvfs volume {};
    if (statvfs(folder.c_str(), &volume) != 0)
        return "0";
    // Read as a signed 32-bit number, as a volume serial number is.
    const auto serial = static_cast<std::int32_t>(static_cast<std::uint32_t>(volume.f_fsid & 0xFFFFFFFFu));
    return std::to_string(serial);
}

std::string network_adapter_id()
{
    std::string id(2 * hardware_address_length, '0');
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return id;
    for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || (entry->ifa_flags & IFF_LOOPBACK))
            continue;
        sockaddr_ll link{};
        std::memcpy(&link, entry->ifa_addr, sizeof link);
        if (link.sll_halen == hardware_address_length) {
            id = upper_hex(link.sll_addr, hardware_address_length);
            break;
        }
    }
    freeifaddrs(interfaces);
    return id;
}

}  // namespace lapscope
