#include "lapscope/data/setup_view/password_hash.h"

#include <sodium.h>

namespace lapscope {

namespace {

constexpr unsigned long long hash_opslimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr std::size_t hash_memlimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

}  // namespace

std::string hash_password(const std::string& password)
{
    char hash[crypto_pwhash_STRBYTES];
    if (sodium_init() < 0 ||
        crypto_pwhash_str(hash, password.data(), password.size(), hash_opslimit, hash_memlimit) != 0)
        return {};
    return hash;
}

bool password_matches(const std::string& hash, const std::string& password)
{
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES || sodium_init() < 0)
        return false;
    // A hash names its own cost: a damaged one could ask for hours of work or gigabytes of
    // memory, so only hashes made with this program's cost are checked at all.
    if (crypto_pwhash_str_needs_rehash(hash.c_str(), hash_opslimit, hash_memlimit) != 0)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace lapscope
