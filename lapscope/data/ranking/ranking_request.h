#pragma once

// The query of a world ranking submission: one HTTP GET whose 15 keys carry the lap's times,
// identifiers and proofs of origin.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace lapscope {

struct DataContext;

// The query values, as the ranking reads them back after decoding.
struct RankingRequest {
    std::string user_name;  // trimmed
    std::string password;   // as typed
    std::string track;      // ranking identifiers of the outing's track and VEH
    std::string car;
    std::int64_t lap_ms = 0;
    std::int64_t sector1_ms = 0;
    std::int64_t sector2_ms = 0;
    std::string aids;  // the AIDS value without its brackets
    std::string version;
    std::int64_t valcode = 0;
    std::string lang;
    std::string lapuid;
    std::string dsid;
    std::string ntid;
    std::string rnd;  // six digits, drawn anew for every request
};

// The request for lap block `lap` of the store (its description text and its outing's) sent
// by `user_name` with `password`. The language comes from the dictionary's LOCALE entry, `rnd`
// from the program's random numbers.
RankingRequest make_ranking_request(DataContext& context, int lap, std::string_view user_name,
                                    std::string_view password);

// The 15 keys with their values, in the order the ranking reads them.
using RankingQuery = std::array<std::pair<const char*, std::string>, 15>;
RankingQuery ranking_query(const RankingRequest& request);

// `upload_url`, "?" and the query, every value percent-encoded so no value can add, change or
// cut off a key.
std::string ranking_request_address(std::string_view upload_url, const RankingRequest& request);

// A lap time text "m.ss.sss" in whole milliseconds, rounded: "1.23.456" gives 83456.
std::int64_t lap_time_ms(std::string_view lap_time);

// The ranking's language code for a dictionary LOCALE value: "LOCALE" (no entry) and "ENG" give
// "en-gb", "NL" "nl", "ITA" "it", "FRA" "fr", "BRA" "pt-br", "GER" "de"; any other is sent as it is.
std::string ranking_language(std::string_view locale);

// A number in [0, 1) times 999999, rounded, as six digits with leading zeros.
std::string six_random_digits(double unit_random);

}  // namespace lapscope
