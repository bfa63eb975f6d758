#pragma once

// Values this implementation chooses where the file formats leave them open: keys, weights,
// shifts and limits. Writers and readers (and the project's own test and demo makers) use
// these same values, so a change here changes every file the program writes and accepts.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lapscope::chosen {

// ---- File signatures ----------------------------------------------------------------------

// Key bytes of the byte and line signatures, used in turn; seals lap files (their CHECKSUM
// line) and the rows of the known-file table, which must be recomputed when these change.
inline constexpr std::array<std::uint8_t, 4> signature_key{0x6B, 0xD2, 0x39, 0xA4};

// ---- Lap file text scrambling ---------------------------------------------------------------

// Character shift of the outing and lap texts in lap files; seals every lap file ever written.
inline constexpr std::uint8_t lap_text_shift = 37;
// Character shift of the car setup text in lap files; seals the setup part of lap files.
inline constexpr std::uint8_t lap_setup_shift = 91;

// ---- Telemetry file (telemetry.spt) -----------------------------------------------------------

// Key bytes of the embedded-file scrambler, used in turn from the first byte of each embedded
// file; seals the car, setup, physics and tyre files inside every telemetry file.
inline constexpr std::array<std::uint8_t, 3> embedded_file_key{0xA7, 0x3C, 0x5E};
// Weights of the running sum over the plain embedded bytes (odd and even byte numbers); the
// sum is the key that masks a file's lap and sector times.
inline constexpr std::int32_t embedded_sum_odd_weight = 7;
inline constexpr std::int32_t embedded_sum_even_weight = 13;
// A telemetry file seen changing is read again once it has stayed as it is this long (the
// simulator writes an outing in one go), its length and time looked at this often meanwhile.
inline constexpr std::chrono::milliseconds telemetry_quiet_time{100};
inline constexpr std::chrono::milliseconds telemetry_quiet_poll{10};
// How long after it was first seen changing a load gives up a file that has not yet been read
// whole and unchanged; a simulator that writes its outing once is done long before.
inline constexpr std::chrono::milliseconds telemetry_give_up_time = std::chrono::seconds(3);

// ---- Texts of outside files --------------------------------------------------------------------

// Bytes kept of a zero-terminated text read from an outside file (driver, track and channel
// names of a telemetry file); the rest is read and dropped, so a damaged file cannot make one
// name huge. Seals nothing: counted texts have their own, stricter rule.
inline constexpr std::size_t max_outside_text_bytes = 255;
// Notes files larger than this are no notes: they are not read.
inline constexpr std::uintmax_t max_notes_file_bytes = 1 << 20;
// No notes panel shows more of a line than this.
inline constexpr std::size_t max_notes_line_bytes = 1000;

// ---- Reading outside files --------------------------------------------------------------------

// Largest file read whole into memory (layouts, lap files, key and hash files); a larger one
// is refused as unreadable rather than filling the memory. Far above any file the program writes.
inline constexpr std::uintmax_t whole_file_limit = 256 * 1024 * 1024;

// ---- Scratch folders ---------------------------------------------------------------------------

// Name of a telemetry load's scratch folder: this prefix and six letters or digits from
// mkdtemp. At start-up the program removes the user's folders of exactly this form that are
// older than the age below (left by a killed run; a load keeps its folder for seconds).
inline constexpr const char* load_scratch_prefix = "lapscope-load-";
// Age after which a scratch folder of ours is taken for a killed run's leftover; the loads that
// use them last seconds.
inline constexpr int stale_temporary_seconds = 60;

// ---- Setup view ---------------------------------------------------------------------------------

// File in the program folder holding the libsodium hash of the administrator password; the
// installation writes it. Without it the setup view refuses every answer.
inline constexpr const char* admin_password_file = "admin_password.hash";

// ---- Lap file timing and setup ---------------------------------------------------------------

// Weights of the lap time and the two sector splits as stored in lap files; they seal the
// timing fields and their check sum, so a lap file written with other weights loads with
// wrong splits or fails the timing check.
inline constexpr float lap_time_weight = 1.375f;
inline constexpr float sector1_weight = 2.625f;
inline constexpr float sector2_weight = 0.8125f;
// The stored timing check sum may differ from the recomputed one by this much before the lap
// counts as tampered with; it only absorbs rounding.
inline constexpr double lap_timing_tolerance = 0.01;
// Factor of the setup bytes in a lap file's setup part; byte i is stored as byte times this
// factor, divided by i.
inline constexpr float lap_setup_factor = 3.75f;

// ---- Track map files (tracks/<track>.dat) ---------------------------------------------------

// The name check: a polynomial over the bytes of the upper-cased track file name, started at
// the seed and kept below the modulus (a prime under 2^24, so a single holds it exactly);
// seals every track map file to its track's name.
inline constexpr std::uint32_t track_name_check_seed = 5381;
inline constexpr std::uint32_t track_name_check_multiplier = 131;
inline constexpr std::uint32_t track_name_check_modulus = 16777213;
// The content check: the segment count times the count weight, plus each boundary line's
// coordinates (x1, z1, x2, z2) weighted by these and by the line's place in file order; seals
// the boundary lines the off-track check tests.
inline constexpr double track_content_count_weight = 7;
inline constexpr std::array<double, 4> track_content_coordinate_weights{3, 5, 11, 13};

// ---- Lap path signature (ranking lap identifier) ----------------------------------------------

// Position weights of the lap path signature: the first weight, the factor applied after each
// sample, and the bound above which the weight falls back to the first. They seal the lap
// identifier of every ranking submission; the ranking service checks it with the same values.
inline constexpr double path_first_weight = 1.0;
inline constexpr double path_weight_factor = 1.5;
inline constexpr double path_weight_bound = 100.0;

// ---- Ranking submission proofs (valcode and lapuid) ----------------------------------------

// valcode: each character code of the proof text times its position weight (running up by one
// from the first weight and starting over after the cycle), the sum times the sum factor plus
// the lap milliseconds times the time factor, modulo the modulus. Seals the valcode of every
// submission; the ranking service checks it with the same values.
inline constexpr std::int64_t valcode_first_weight = 3;
inline constexpr std::int64_t valcode_weight_cycle = 7;
inline constexpr std::int64_t valcode_sum_factor = 7919;
inline constexpr std::int64_t valcode_time_factor = 31;
inline constexpr std::int64_t valcode_modulus = 2147483647;
// The whole number of the lapuid: character codes times position weights, as above.
inline constexpr std::int64_t lapuid_first_weight = 1;
inline constexpr std::int64_t lapuid_weight_cycle = 11;
// number_to_letters writes a number in base 26, most significant digit first, digit d as the
// d-th letter of this alphabet; the lapuid is the last 16 characters of the fill followed by
// the letters of its four numbers. Both seal the lapuid of every submission.
inline constexpr std::string_view number_letters = "QWERTYUIOPASDFGHJKLZXCVBNM";
inline constexpr std::string_view lapuid_fill = "VXQLAPSCOPEZ";

// ---- Ranking service transfers ------------------------------------------------------------

// Time limits of the ranking request and of each step of the lap upload: a slow dial-up line
// passes them, and a server that never answers ends in "unable to connect" instead of hanging.
inline constexpr std::chrono::milliseconds connect_time_limit = std::chrono::seconds(30);
inline constexpr std::chrono::milliseconds ranking_request_time_limit = std::chrono::seconds(90);
inline constexpr std::chrono::milliseconds lap_upload_time_limit = std::chrono::seconds(600);
// The ranking's reply is a short status line; a longer body is cut here.
inline constexpr std::size_t ranking_reply_limit = 64 * 1024;

}  // namespace lapscope::chosen
