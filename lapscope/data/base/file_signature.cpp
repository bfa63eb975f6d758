#include "lapscope/data/base/file_signature.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/whole_file.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/text_lines.h"

namespace lapscope {

namespace {

constexpr std::size_t block_size = 256;

// Four running sums, one per key byte; the key position runs on across blocks and lines.
class SignatureSums {
public:
    void add(unsigned char c)
    {
        sums_[position_] += c ^ chosen::signature_key[position_];
        position_ = (position_ + 1) % sums_.size();
    }

    std::string digits() const
    {
        auto combined = sums_;
        combined[1] ^= combined[0];
        combined[2] ^= combined[1];
        combined[3] ^= combined[2];
        std::string text;
        for (auto sum : combined) {
            char group[4];
            std::snprintf(group, sizeof group, "%03u", static_cast<unsigned>(sum % 256));
            text += group;
        }
        return text;
    }

private:
    std::array<std::uint64_t, chosen::signature_key.size()> sums_{};
    std::size_t position_ = 0;
};

// A first line beginning with "CHECK" (within the first block) is the lap file's checksum line.
std::size_t data_start(std::string_view bytes)
{
    const auto head = bytes.substr(0, block_size);
    if (!head.starts_with("CHECK"))
        return 0;
    const auto line_feed = head.find('\n');
    return line_feed == std::string_view::npos ? 0 : line_feed + 1;
}

// Lower-cased, without blanks at the ends and without its "//" comment.
std::string meaningful_part(std::string_view line)
{
    const auto text = trim(lower_case(line));
    return trim(std::string_view(text).substr(0, text.find("//")));
}

bool is_signed_line(std::string_view line)
{
    return !line.empty() && static_cast<unsigned char>(line.front()) >= '!' && !line.starts_with("semiauto");
}

}  // namespace

std::string binary_signature(std::string_view bytes)
{
    const auto data = bytes.substr(data_start(bytes));
    // The data are summed in whole blocks: bytes past the end of the last one count as zeros.
    const auto summed_length = (data.size() + block_size - 1) / block_size * block_size;
    SignatureSums sums;
    for (std::size_t i = 0; i < summed_length; ++i)
        sums.add(i < data.size() ? static_cast<unsigned char>(data[i]) : 0);
    return sums.digits();
}

std::string binary_file_signature(const std::filesystem::path& path)
{
    return binary_signature(read_whole_file(path).value_or(""));
}

std::string text_file_signature(const std::filesystem::path& path)
{
    SignatureSums sums;
    TextLineReader reader(path);
    std::string line;
    while (reader.next(line)) {
        const auto meaningful = meaningful_part(line);
        if (!is_signed_line(meaningful))
            continue;
        for (const char c : meaningful)
            sums.add(static_cast<unsigned char>(c));
    }
    return sums.digits();
}

}  // namespace lapscope
