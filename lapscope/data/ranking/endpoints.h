#pragma once

// The addresses the lap library uses to reach the online world ranking. Each has a built-in
// default that the settings store can override (tests point them at 127.0.0.1):
//
//   section "endpoints", key "base_url"  the ranking site's scheme and host, no trailing "/"
//   section "endpoints", key "ftp_home"  the FTP server's address for lap uploads
//   section "endpoints", key "ftp_user"  the FTP user name
//   section "endpoints", secret "ftp_pass"  the FTP password, kept only in the protected
//                                           store; empty when not set or unreadable
//
// An override that is empty counts as not set.

#include <string>
#include <string_view>

namespace lapscope {

class SettingsStore;

namespace endpoint_settings {
inline constexpr char section[] = "endpoints";
inline constexpr char base_url[] = "base_url";
inline constexpr char ftp_home[] = "ftp_home";
inline constexpr char ftp_user[] = "ftp_user";
inline constexpr char ftp_pass[] = "ftp_pass";

inline constexpr char default_base_url[] = "https://ranking.lapscope.example";
inline constexpr char default_ftp_home[] = "ftp.lapscope.example";
inline constexpr char default_ftp_user[] = "lapscope";
}  // namespace endpoint_settings

// The endpoint value for `key` in plain form; keys are compared trimmed and in lower case:
// "upload_url", "track_table_url" and "home_url" are pages of the ranking site, "ftp_home",
// "ftp_user" and "ftp_pass" the FTP upload's server and login; any other key gives the base
// address alone.
std::string builtin_setting(const SettingsStore& settings, std::string_view key);

}  // namespace lapscope
