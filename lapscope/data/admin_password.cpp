/*
 * Keeps an administrator password as a libsodium password-hash string in a file in the program
 * folder. save_admin_password hashes with the interactive limits and replaces the file with the
 * hash plus a line end. admin_password_accepts reads the hash back, strips line ends and verifies
 * the answer against it.
 */
#include "lapscope/data/admin_password.h"

#include <sodium.h>

#include "lapscope/data/chosen_values.h"
#include "lapscope/data/replace_file.h"
#include "lapscope/data/whole_file.h"

namespace lapscope {

namespace {

std::filesystem::path hash_file(const std::filesystem::path& program_folder)
{
    return program_folder / chosen::admin_password_file;
}

// The stored hash without its line end; empty when there is none.
std::string stored_hash(const std::filesystem::path& program_folder)
{
    // A missing or unreadable file reads as empty, and then every answer is refused.
    std::string text = read_whole_file(hash_file(program_folder)).value_or("");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

} // namespace

bool admin_password_accepts(const std::filesystem::path& program_folder, const std::string& answer)
{
    if (answer.empty() || sodium_init() < 0)
        return false;
    const std::string hash = stored_hash(program_folder);
    // The verifier reads a zero-terminated string of at most crypto_pwhash_STRBYTES including the
    // zero, so a longer file content is refused.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    return crypto_pwhash_str_verify(hash.c_str(), answer.data(), answer.size()) == 0;
}

bool save_admin_password(const std::filesystem::path& program_folder, const std::string& password)
{
    if (password.empty() || sodium_init() < 0)
        return false;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    // Success means replace_file returned no value.
    return !replace_file(hash_file(program_folder), std::string(hash) + "\n").has_value();
}

} // namespace lapscope
