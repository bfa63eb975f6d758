/*
 * Tests QtSettingsStore, which keeps text values by section and key in an .ini file under the
 * user's config folder, and SecretBox, which seals and opens secrets with a key file. Each test
 * builds its stores from a title made from its own test name, so no two tests share a file. A
 * second store opened on the same title shows what really reached the file. Writing the file
 * directly with std::ofstream acts as another running copy of the program. The key-file cases
 * check that only the sealing key opens a secret, and that a spoiled key or a tampered value never
 * opens one.
 */
#include "lapscope/platform/qt_settings_store.h"

#include <QStandardPaths>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "lapscope/data/base/whole_file.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

// Where every store's folder is expected to sit. Qt resolves it from the environment, so in this
// test program it lands inside the private XDG_CONFIG_HOME.
std::filesystem::path config_folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
}

// Each test names its own application, so each has its own file.
std::string title_of_this_test()
{
    return std::string("Telemetry ") + testing::UnitTest::GetInstance()->current_test_info()->name();
}

TEST(QtSettingsStore, KeepsValuesBySectionAndKeyInTheUsersConfigFolder)
{
    QtSettingsStore store(title_of_this_test());
    // A missing key reads as the empty string, or as the default when one is passed.
    EXPECT_EQ(store.get("Filepaths", "LOADME"), "");
    EXPECT_EQ(store.get("Filepaths", "LOADME", "none"), "none");

    // The value holds quotes and backslashes, which the reopened store must return unchanged.
    store.save("Filepaths", "LOADME", "\"C:\\sim\\telemetry.spt\"");
    store.save("Filepaths", "LAST_SPT", "caf\xE9 \x80");  // Windows-1252 bytes
    // The same key in another section must be kept apart from the first.
    store.save("userinfo", "LOADME", "other");

    // A fresh store holds nothing from the saves above, so what it reads was persisted to the
    // file.
    QtSettingsStore reopened(title_of_this_test());
    EXPECT_EQ(reopened.get("Filepaths", "LOADME"), "\"C:\\sim\\telemetry.spt\"");
    EXPECT_EQ(reopened.get("Filepaths", "LAST_SPT"), "caf\xE9 \x80");
    EXPECT_EQ(reopened.get("userinfo", "LOADME"), "other");

    const std::filesystem::path file = store.file_name();
    EXPECT_EQ(file.extension(), ".ini");
    // The .ini file is one folder below the config folder, not directly in it.
    EXPECT_EQ(file.parent_path().parent_path(), config_folder());
    // The raw text carries an INI section header, so the file is plain INI.
    EXPECT_NE(read_whole_file(file).value_or("").find("[Filepaths]"), std::string::npos);
}

TEST(QtSettingsStore, SeesWhatAnotherCopyWrote)
{
    QtSettingsStore store(title_of_this_test());
    // This save makes sure the file exists before it is overwritten behind the store's back.
    store.save("Filepaths", "LOADME", "");
    // Another copy of the program rewrites the file behind this store's back.
    std::ofstream(store.file_name(), std::ios::trunc) << "[Filepaths]\nLOADME=handed over.spt\n";
    // get has to reread the file instead of answering from the value it saved itself.
    EXPECT_EQ(store.get("Filepaths", "LOADME"), "handed over.spt");
}

// Paths are the file system's bytes: UTF-8 names read as themselves in the file and in what
// another copy writes; bytes that are no UTF-8 still come back as they went in.
TEST(QtSettingsStore, PathsRoundTripByteForByte)
{
    const std::string utf8_path = "/home/J\xC3\xBCrgen/Laps/M\xC3\xBCller \xE2\x82\xAC.lap";
    const std::string foreign_path = "/laps/caf\xE9\x80.lap";
    QtSettingsStore store(title_of_this_test());
    store.save_path("Filepaths", "LAST_LAP", utf8_path);
    store.save_path("Filepaths", "LAST_SPT", foreign_path);

    QtSettingsStore reopened(title_of_this_test());
    EXPECT_EQ(reopened.get_path("Filepaths", "LAST_LAP"), utf8_path);
    EXPECT_EQ(reopened.get_path("Filepaths", "LAST_SPT"), foreign_path);
    // An absent path key reads as empty, like get.
    EXPECT_EQ(reopened.get_path("Filepaths", "LOADME"), "");
    // The UTF-8 path is in the file's bytes verbatim, not escaped.
    EXPECT_NE(read_whole_file(store.file_name()).value_or("").find(utf8_path), std::string::npos);

    // Raw UTF-8 written by hand must read back as the same bytes through get_path.
    std::ofstream(store.file_name(), std::ios::trunc) << "[Filepaths]\nLOADME=" << utf8_path << "\n";
    EXPECT_EQ(store.get_path("Filepaths", "LOADME"), utf8_path);
}

TEST(QtSettingsStore, TitleCannotLeaveTheConfigFolder)
{
    // Each title tries to climb out with parent-folder steps, using slashes or backslashes. The
    // file must still be created exactly one folder below the config folder.
    for (const std::string title : {"../../escape", "..", "a\\..\\b"}) {
        QtSettingsStore store(title);
        store.save("s", "k", "v");
        const std::filesystem::path file = store.file_name();
        EXPECT_EQ(file.parent_path().parent_path(), config_folder()) << title;
        EXPECT_TRUE(std::filesystem::exists(file)) << title;
    }
}

TEST(QtSettingsStore, SecretsAreSealedWithAPrivateKey)
{
    QtSettingsStore store(title_of_this_test());
    store.save_secret("userinfo", "password", "hunter2-secret");

    EXPECT_EQ(store.get_secret("userinfo", "password"), "hunter2-secret");
    EXPECT_EQ(QtSettingsStore(title_of_this_test()).get_secret("userinfo", "password"), "hunter2-secret");
    // The plain text must be absent from the file, while plain get still sees a non-empty sealed
    // value.
    EXPECT_EQ(read_whole_file(store.file_name()).value_or("").find("hunter2"), std::string::npos);
    EXPECT_NE(store.get("userinfo", "password"), "");

    struct stat key {};
    // With no key file given, the store uses SecretBox::default_key_file(), which must be readable
    // and writable by its owner only.
    ASSERT_EQ(stat(SecretBox::default_key_file().c_str(), &key), 0);
    EXPECT_EQ(key.st_mode & 0777, 0600u);
}

TEST(QtSettingsStore, DamagedOrPlainSecretsCannotBeOpened)
{
    QtSettingsStore store(title_of_this_test());
    // An absent secret gives an empty string, but a stored value that does not open gives nullopt.
    EXPECT_EQ(store.get_secret("userinfo", "password"), "");  // absent
    store.save("userinfo", "password", "plain text");
    EXPECT_EQ(store.get_secret("userinfo", "password"), std::nullopt);

    store.save_secret("userinfo", "password", "secret");
    std::string sealed = store.get("userinfo", "password");
    // Flips one character in the middle of the sealed text, choosing A or B so it always changes.
    // The tampered text must fail to open.
    sealed[sealed.size() / 2] = sealed[sealed.size() / 2] == 'A' ? 'B' : 'A';
    store.save("userinfo", "password", sealed);
    EXPECT_EQ(store.get_secret("userinfo", "password"), std::nullopt);
}

TEST(QtSettingsStore, ASecretTheKeyCannotOpenOrSealIsKeptAsStored)
{
    const TempFolder folder;
    const auto key_file = folder.path() / "secret.key";
    {
        // The key file here is passed in, so each case below can spoil it.
        QtSettingsStore store(title_of_this_test(), key_file);
        ASSERT_TRUE(store.save_secret("userinfo", "password", "hunter2"));
        EXPECT_EQ(store.secret_key_place(), key_file.string());
    }
    // The sealed text is kept so that every case can plant it again under a spoiled key.
    const std::string sealed = QtSettingsStore(title_of_this_test(), key_file).get("userinfo", "password");
    // seals says whether save_secret should still succeed once the key is spoiled.
    const struct {
        const char* name;
        std::function<void()> spoil_key;
        bool seals;
    } cases[] = {
        {"another key", [&] { folder.write("secret.key", std::string(32, 'k')); }, true},
        {"a short key", [&] { folder.write("secret.key", "short"); }, true},
        {"an empty key", [&] { folder.write("secret.key", ""); }, true},
        {"a folder in place of the key", [&] { std::filesystem::create_directory(key_file); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes whatever the previous case left at the key's place, a file or a folder.
        std::filesystem::remove_all(key_file);
        c.spoil_key();
        QtSettingsStore store(title_of_this_test(), key_file);
        store.save("userinfo", "password", sealed);
        EXPECT_EQ(store.get_secret("userinfo", "password"), std::nullopt);
        // A short, empty or different key still lets a new secret be sealed. A folder at the key's
        // place makes save_secret return false and leaves the stored value as it was.
        EXPECT_EQ(store.save_secret("userinfo", "password", "new"), c.seals);
        if (c.seals) {
            EXPECT_EQ(store.get_secret("userinfo", "password"), "new");
        } else {
            EXPECT_EQ(store.get("userinfo", "password"), sealed);
        }
    }
}

TEST(SecretBox, AnotherKeyCannotOpen)
{
    // Both key files live in a folder under the private config folder.
    const auto folder = config_folder() / "secret-box-test";
    const SecretBox mine(folder / "mine.key");
    const SecretBox theirs(folder / "theirs.key");
    const auto sealed = mine.seal("pass");
    ASSERT_TRUE(sealed);
    EXPECT_NE(*sealed, *mine.seal("pass"));  // a fresh nonce every time
    EXPECT_EQ(mine.open(*sealed), "pass");
    // Sealing with theirs first makes sure their key is in place before it fails to open mine.
    ASSERT_TRUE(theirs.seal("x"));
    EXPECT_FALSE(theirs.open(*sealed));
    // Text that is not base64, and empty text, both fail to open instead of throwing.
    EXPECT_FALSE(mine.open("not base64 !"));
    EXPECT_FALSE(mine.open(""));
}

}  // namespace
}  // namespace lapscope
