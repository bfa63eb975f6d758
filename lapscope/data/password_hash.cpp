/*
 * Password hashing through libsodium. hash_password makes a hash string at the interactive cost
 * limits, and password_matches checks a password against such a string.
 */
#include "lapscope/data/password_hash.h"

#include <sodium.h>

namespace lapscope {

// Gives an empty text when libsodium cannot start or hashing fails.
std::string hash_password(const std::string& password)
{
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0
        || crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                             crypto_pwhash_MEMLIMIT_INTERACTIVE)
               != 0)
        return {};
    return hash;
}

bool password_matches(const std::string& hash, const std::string& password)
{
    // An empty hash, or one too long to fit crypto_pwhash_STRBYTES with its terminator, never
    // matches.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES || sodium_init() < 0)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

} // namespace lapscope
