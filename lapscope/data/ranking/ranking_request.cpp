/*
 * Builds a world ranking submission from a stored lap. make_ranking_request reads fields from the
 * lap's description and from its outing's description, turns the times into milliseconds and maps
 * the locale. It then computes both proofs from values it has already set. ranking_query puts the
 * values in a fixed key order, and ranking_request_address appends them to the upload address. The
 * proofs must come after user_name, car, track, aids and version are filled in, because they are
 * built from those fields.
 */
#include "lapscope/data/ranking/ranking_request.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "lapscope/data/host/data_context.h"
#include "lapscope/data/ranking/lap_path_signature.h"
#include "lapscope/data/ranking/ranking_guid.h"
#include "lapscope/data/ranking/ranking_proof.h"
#include "lapscope/data/store/telemetry_store.h"
#include "lapscope/data/text/description_text.h"
#include "lapscope/data/text/lap_time_text.h"
#include "lapscope/data/text/text_basics.h"
#include "lapscope/data/text/translator.h"
#include "lapscope/data/text/url_encoding.h"

namespace lapscope {

namespace {

// "[TC1AB1]" gives "TC1AB1".
std::string without_brackets(std::string aids)
{
    // Text that starts with "[" loses its first and last characters, whatever the last one is; "["
    // alone and "[]" both become empty. Text without a leading "[" is returned unchanged.
    if (aids.starts_with('['))
        aids = aids.size() < 2 ? std::string{} : aids.substr(1, aids.size() - 2);
    return aids;
}

// Dividing by RAND_MAX + 1 rather than RAND_MAX keeps the result in [0, 1), so it never reaches 1.
double unit_random()
{
    return std::rand() / (static_cast<double>(RAND_MAX) + 1.0);
}

}  // namespace

RankingRequest make_ranking_request(DataContext& context, int lap, std::string_view user_name,
                                    std::string_view password)
{
    TelemetryStore& store = context.store;
    // The lap is not range-checked here, so the caller must pass a block that exists and whose
    // parent is its outing.
    const std::string& lap_text = store.block_desc[static_cast<std::size_t>(lap)];
    const std::string& outing_text = store.block_desc[static_cast<std::size_t>(store.block_parent[lap])];
    const auto outing_value = [&](std::string_view key) { return get_field_value(outing_text, key); };

    RankingRequest request;
    request.user_name = trim(user_name);
    request.password = password;
    request.track = ranking_track_guid(outing_value("TRACK"));
    request.car = ranking_guid(outing_value("VEH"));
    request.lap_ms = lap_time_ms(get_field_value(lap_text, "LAPTIME"));
    request.sector1_ms = lap_time_ms(get_field_value(lap_text, "SECTOR1"));
    request.sector2_ms = lap_time_ms(get_field_value(lap_text, "SECTOR2"));
    request.aids = without_brackets(get_field_value(lap_text, "AIDS"));
    request.version = outing_value("VERSION");
    request.lang = ranking_language(context.translator.translate("LOCALE"));
    // The joined text uses the trimmed user name, so blanks typed around the name do not change
    // valcode. The order of the parts must match the one the ranking uses to recompute it.
    request.valcode = make_valcode(request.user_name + request.car + request.track + request.aids + request.version,
                                   request.lap_ms);
    const std::int32_t path_signature = lap_path_signature(store, lap);
    // The signature joins the text as its decimal form; for example, a signature of -42 adds "-42"
    // after the date.
    request.lapuid = make_lapuid(request.track + request.car + outing_value("DATE") + std::to_string(path_signature),
                                 request.sector1_ms, request.sector2_ms, request.lap_ms);
    request.dsid = outing_value("DSID");
    request.ntid = outing_value("NTID");
    // rnd is drawn anew on every call, so two requests for the same lap differ in this value.
    request.rnd = six_random_digits(unit_random());
    return request;
}

RankingQuery ranking_query(const RankingRequest& request)
{
    return {{
        {"id", request.user_name},
        {"password", request.password},
        {"track", request.track},
        {"car", request.car},
        {"laptime", std::to_string(request.lap_ms)},
        {"sect1", std::to_string(request.sector1_ms)},
        {"sect2", std::to_string(request.sector2_ms)},
        {"aids", request.aids},
        {"version", request.version},
        {"valcode", std::to_string(request.valcode)},
        {"lang", request.lang},
        {"lapuid", request.lapuid},
        {"dsid", request.dsid},
        {"ntid", request.ntid},
        {"rnd", request.rnd},
    }};
}

std::string ranking_request_address(std::string_view upload_url, const RankingRequest& request)
{
    std::string address(upload_url);
    char separator = '?';
    // The first pair gets "?" and every later pair gets "&", which gives
    // upload_url?id=...&password=...&... in ranking_query's order.
    for (const auto& [key, value] : ranking_query(request)) {
        address += separator;
        address += key;
        address += '=';
        address += url_encode(value);
        separator = '&';
    }
    // The trim covers the whole address, so blanks around upload_url are dropped as well.
    return trim(address);
}

std::int64_t lap_time_ms(std::string_view lap_time)
{
    // Held well inside the 64-bit range, so a damaged time cannot overflow the conversion.
    constexpr double limit = 1e15;
    // Adding 0.5 before flooring rounds half up. With "1.23.456" read as 83.456 seconds, 83456 +
    // 0.5 floors to 83456.
    const double ms = std::floor(number_at_start(lap_time_to_seconds_text(lap_time)) * 1000 + 0.5);
    // Text with no number gives NaN, which becomes 0; infinities and huge values are clamped to
    // ±1e15.
    return std::isnan(ms) ? 0 : static_cast<std::int64_t>(std::clamp(ms, -limit, limit));
}

std::string ranking_language(std::string_view locale)
{
    // clang-format off
    constexpr std::pair<std::string_view, const char*> languages[] = {
        {"LOCALE", "en-gb"}, {"ENG", "en-gb"}, {"NL", "nl"},    {"ITA", "it"},
        {"FRA", "fr"},       {"BRA", "pt-br"}, {"GER", "de"},
    };
    // clang-format on
    for (const auto& [code, language] : languages)
        if (locale == code)
            return language;
    // The match is exact and case-sensitive, so "eng" is not recognised and is sent as "eng".
    return std::string(locale);
}

std::string six_random_digits(double unit_random)
{
    char digits[16];
    // The input range [0, 1) gives 0 to 999999. For example, 0.5 gives 499999.5, which rounds to
    // 500000, and 0.000001 gives "000001" through the zero padding.
    std::snprintf(digits, sizeof digits, "%06ld", std::lround(unit_random * 999999));
    return digits;
}

}  // namespace lapscope
