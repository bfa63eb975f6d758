/*
 * Seals and opens secrets with libsodium secretbox under a key kept in a private file. seal()
 * reads the key or makes and stores a new random one, then base64-encodes a fresh nonce followed
 * by the tag and cipher text. open() reverses this, only reading the key and never making one.
 */
#include "lapscope/platform/secret_box.h"

#include <QByteArray>
#include <QStandardPaths>
#include <QString>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "lapscope/data/base/whole_file.h"

namespace lapscope {

namespace {

constexpr std::size_t key_size = crypto_secretbox_KEYBYTES;
constexpr std::size_t nonce_size = crypto_secretbox_NONCEBYTES;
constexpr std::size_t mac_size = crypto_secretbox_MACBYTES;

const unsigned char* bytes(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* bytes(std::string& text)
{
    return reinterpret_cast<unsigned char*>(text.data());
}

// Writes the new key to a private temporary file and renames it into place, so a reader
// never sees half a key and the file is never readable by others.
bool write_private_file(const std::filesystem::path& path, const std::string& content)
{
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // mkostemp turns the six X's into a unique suffix; the file sits beside the target, so the
    // rename stays within one folder.
    std::string temporary = (path.parent_path() / (path.filename().string() + ".XXXXXX")).string();
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // Mode 0600 is set before any key byte is written, and && stops at the first failing step.
    bool written = fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                   write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) && fsync(fd) == 0;
    // Close runs even after a failed write, and a failed close also counts as failure.
    written = close(fd) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    // On any failure the temporary file is removed, so no partial key is left beside the real one.
    std::filesystem::remove(temporary, error);
    return false;
}

}  // namespace

std::filesystem::path SecretBox::default_key_file()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::filesystem::path(config.toStdString()) / "lapscope" / "secret.key";
}

SecretBox::SecretBox(std::filesystem::path key_file) : key_file_(std::move(key_file))
{
}

std::optional<std::string> SecretBox::read_key() const
{
    std::optional<std::string> key = read_whole_file(key_file_);
    // A file of the wrong length counts as no key, so open() fails instead of using it.
    if (!key || key->size() != key_size)
        return std::nullopt;
    return key;
}

std::optional<std::string> SecretBox::read_or_make_key() const
{
    const std::optional<std::string> stored = read_whole_file(key_file_);
    if (stored && stored->size() == key_size)
        return stored;
    // A key that is there but cannot be read now (no permission, a read error) may still seal
    // the stored secrets: it is kept, and nothing is sealed.
    std::error_code error;
    // symlink_status does not follow links; anything at the path, even a dangling link, means the
    // key exists but could not be read.
    if (!stored && std::filesystem::symlink_status(key_file_, error).type() != std::filesystem::file_type::not_found)
        return std::nullopt;
    // No key, or a damaged one whose secrets are unreadable anyway: start a new key.
    if (sodium_init() < 0)
        return std::nullopt;
    std::string key(key_size, '\0');
    randombytes_buf(bytes(key), key.size());
    if (!write_private_file(key_file_, key))
        return std::nullopt;
    return key;
}

std::optional<std::string> SecretBox::seal(const std::string& secret) const
{
    const auto key = read_or_make_key();
    if (!key || sodium_init() < 0)
        return std::nullopt;
    // The sealed layout is nonce_size nonce bytes, then mac_size tag bytes, then the cipher text;
    // an 8-byte secret seals to 24 + 16 + 8 = 48 bytes before base64.
    std::string sealed(nonce_size + mac_size + secret.size(), '\0');
    randombytes_buf(bytes(sealed), nonce_size);
    // The nonce at the front of sealed is also the nonce argument, and the output is written right
    // after it.
    crypto_secretbox_easy(bytes(sealed) + nonce_size, bytes(secret), secret.size(), bytes(sealed), bytes(*key));
    return QByteArray::fromStdString(sealed).toBase64().toStdString();
}

std::optional<std::string> SecretBox::open(const std::string& sealed) const
{
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(sealed),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Anything shorter than nonce plus tag cannot be a box, and this check also keeps the size
    // subtraction below from wrapping.
    if (!decoded || static_cast<std::size_t>(decoded.decoded.size()) < nonce_size + mac_size)
        return std::nullopt;
    const auto key = read_key();
    if (!key || sodium_init() < 0)
        return std::nullopt;
    const std::string box = decoded.decoded.toStdString();
    std::string secret(box.size() - nonce_size - mac_size, '\0');
    // open_easy checks the tag before decrypting, so a wrong key or an altered byte returns
    // nonzero and yields no secret.
    if (crypto_secretbox_open_easy(bytes(secret), bytes(box) + nonce_size, box.size() - nonce_size, bytes(box),
                                   bytes(*key)) != 0)
        return std::nullopt;
    return secret;
}

}  // namespace lapscope
