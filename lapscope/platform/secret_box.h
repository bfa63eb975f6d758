#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lapscope {

// Seals short secrets (passwords) with a per-user key: libsodium secretbox, the key in a file
// readable by the user alone (mode 0600), made on first use. A sealed text is base64 of the
// nonce followed by the cipher text.
class SecretBox {
public:
    // The key file in the user's config folder.
    static std::filesystem::path default_key_file();

    explicit SecretBox(std::filesystem::path key_file = default_key_file());

    // Empty optional when the key file cannot be made or written.
    std::optional<std::string> seal(const std::string& secret) const;
    // Empty optional when the text was not sealed with this user's key or is damaged.
    std::optional<std::string> open(const std::string& sealed) const;

    const std::filesystem::path& key_file() const { return key_file_; }

private:
    std::optional<std::string> read_key() const;
    std::optional<std::string> read_or_make_key() const;

    std::filesystem::path key_file_;
};

}  // namespace lapscope
