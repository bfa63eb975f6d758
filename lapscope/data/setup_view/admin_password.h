#pragma once

// The administrator password that guards the setup view. Only its libsodium password hash is
// kept, in a file of the program folder that the installation writes; the program never holds
// or shows the password itself. Without that file every answer is refused.

#include <filesystem>
#include <string>

namespace lapscope {

class DebugLog;

// True when `answer` is the administrator password (exact, case-sensitive). An empty answer,
// a missing or unreadable hash file (logged) and a damaged hash are all refusals.
bool admin_password_accepts(const std::filesystem::path& program_folder, const std::string& answer, DebugLog& log);

// The installation's step: keeps the hash of `password` in the program folder, replacing an
// earlier one as a whole. False, writing nothing, for an empty password or when the hash cannot
// be made or written.
bool save_admin_password(const std::filesystem::path& program_folder, const std::string& password);

}  // namespace lapscope
