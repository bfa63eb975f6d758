#pragma once

#include <string>

namespace lapscope {

// Passwords kept as libsodium password hashes (Argon2id, text form with its own salt and
// parameters); the clear text is never stored. Empty text when hashing fails (out of memory).
std::string hash_password(const std::string& password);
// False also for an empty or malformed hash, and for one made with another cost than
// hash_password's, which is refused before any work is done.
bool password_matches(const std::string& hash, const std::string& password);

}  // namespace lapscope
