/*
 * Checks and stores the administrator password through a hash file in the program folder. A check
 * reads the file, strips trailing line ends and compares the answer against the hash. Saving
 * hashes the password and replaces the file with the hash and a newline.
 */
#include "lapscope/data/setup_view/admin_password.h"

#include "lapscope/data/base/chosen_values.h"
#include "lapscope/data/base/debug_log.h"
#include "lapscope/data/base/replace_file.h"
#include "lapscope/data/base/whole_file.h"
#include "lapscope/data/setup_view/password_hash.h"

namespace lapscope {

namespace {

std::filesystem::path hash_file(const std::filesystem::path& program_folder)
{
    return program_folder / chosen::admin_password_file;
}

// The stored hash without its line end; empty when there is none.
std::string stored_hash(const std::filesystem::path& program_folder, DebugLog& log)
{
    const std::filesystem::path file = hash_file(program_folder);
    std::string failure;
    // A failed read gives empty text, which is logged. The empty hash is then refused by
    // password_matches.
    std::string text = read_whole_file(file, failure).value_or("");
    if (!failure.empty())
        log.debug_log("Administrator password file " + file.string() + " cannot be read: " + failure);
    // Any mix of trailing "\n" and "\r" is stripped, so a file ending in CRLF reads the same.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

}  // namespace

bool admin_password_accepts(const std::filesystem::path& program_folder, const std::string& answer, DebugLog& log)
{
    // An empty answer is refused before the file is read, so it leaves no log entry.
    return !answer.empty() && password_matches(stored_hash(program_folder, log), answer);
}

bool save_admin_password(const std::filesystem::path& program_folder, const std::string& password)
{
    if (password.empty())
        return false;
    const std::string hash = hash_password(password);
    // replace_file returns a value only on failure, so has_value means the hash was not written.
    return !hash.empty() && !replace_file(hash_file(program_folder), hash + "\n").has_value();
}

}  // namespace lapscope
