/*
 * Maps an endpoint key to its address. Each stored setting comes from the endpoints section, and
 * the built-in default is used when the stored value is empty.
 */
#include "lapscope/data/ranking/endpoints.h"

#include "lapscope/data/host/settings_store.h"
#include "lapscope/data/text/text_basics.h"

namespace lapscope {

namespace {

std::string setting_or_default(const SettingsStore& settings, const char* key, const char* fallback)
{
    auto value = settings.get(endpoint_settings::section, key);
    return value.empty() ? fallback : value;
}

}  // namespace

std::string builtin_setting(const SettingsStore& settings, std::string_view key)
{
    using namespace endpoint_settings;
    // Callers may pass "Track_Table_URL" or "home_URL"; these match because keys are trimmed and
    // lower-cased first.
    const auto wanted = lower_case(trim(key));
    if (wanted == "ftp_home")
        return setting_or_default(settings, ftp_home, default_ftp_home);
    if (wanted == "ftp_user")
        return setting_or_default(settings, ftp_user, default_ftp_user);
    // The password alone has no built-in default, so a missing secret gives an empty text.
    if (wanted == "ftp_pass")
        return settings.get_secret(section, ftp_pass).value_or(std::string());

    // Every non-FTP key builds on the base address, so a base_url override moves all pages. For
    // example, a base "B" gives home_url "B/vantor2002".
    const auto base = setting_or_default(settings, base_url, default_base_url);
    if (wanted == "upload_url")
        return base + "/vantor2002/php/lap_upload_258.php";
    if (wanted == "track_table_url")
        return base + "/vantor2002/php/db_list_circuit.php";
    if (wanted == "home_url")
        return base + "/vantor2002";
    return base;
}

}  // namespace lapscope
