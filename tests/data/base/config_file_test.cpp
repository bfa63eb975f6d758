/*
 * Tests reading key = value lines from config files and the built-in endpoint settings.
 * read_key_from_file is checked case by case against its line rules, and read_config_value reads
 * telemetry.cfg in the folder it is given. builtin_setting builds addresses from a base that a
 * MemorySettings can override, and takes the FTP password only from the secret store.
 */
#include <gtest/gtest.h>

#include <string>

#include "lapscope/data/base/config_file.h"
#include "lapscope/data/ranking/endpoints.h"
#include "support/memory_settings.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

TEST(ReadKeyFromFile, FollowsTheLineRules)
{
    // Each case rewrites the same file and reads one key from it; an empty expected value also
    // stands for a key that was not found.
    const struct {
        const char* what;
        std::string file;
        std::string key;
        std::string value;
    } cases[] = {
        {"the last matching line wins", "display_in_mph = 1\r\nDISPLAY_IN_MPH=0 // metric\r\n", "display_in_mph", "0"},
        {"a later line of another key changes nothing", "a = 1\r\nb = 2\r\n", "a", "1"},
        {"a value in double quotes", "name = \" Lap  one \"\r\n", "name", "Lap  one"},
        {"a single double quote stays", "name = \"\r\n", "name", "\""},
        {"two double quotes are empty", "name = \"\"\r\n", "name", ""},
        {"a comment cuts a value", "url = http://127.0.0.1/x\r\n", "url", "http:"},
        {"a cut quoted value loses its last character", "url = \"http://x\"\r\n", "url", "http"},
        {"a tab reads as a blank", "display_in_mph\t=\t0\t\r\n", "display_in_mph", "0"},
        {"the key asked with blanks and capitals", "display_in_mph=0\r\n", "  Display_In_MPH ", "0"},
        {"the value runs from the first equals sign", "sum = a=b\r\n", "sum", "a=b"},
        {"a line without equals sign has no key", "display_in_mph\r\n", "display_in_mph", ""},
        {"a commented-out line", "// display_in_mph = 0\r\n", "display_in_mph", ""},
        {"the key absent", "other = 1\r\n", "display_in_mph", ""},
        {"carriage return line ends", "a = 1\rb = 2\r", "b", "2"},
        {"line feed line ends", "a = 1\nb = 2\n", "b", "2"},
        {"the last line without a line end", "a = 1\r\nb = 2", "b", "2"},
    };
    // Keys match ignoring case and surrounding blanks, and tabs count as blanks. A double slash
    // starts a comment even inside a value, so a quoted value cut that way has lost its closing
    // quote and drops its last character instead.
    TempFolder folder;
    for (const auto& c : cases)
        EXPECT_EQ(read_key_from_file(folder.write("test.cfg", c.file), c.key), c.value) << c.what;
}

TEST(ReadKeyFromFile, MissingFileReadsEmpty)
{
    TempFolder folder;
    // A missing file gives an empty value rather than an error, both when read directly and
    // through read_config_value.
    EXPECT_EQ(read_key_from_file(folder.path() / "absent.cfg", "display_in_mph"), "");
    EXPECT_EQ(read_config_value(folder.path(), "display_in_mph"), "");
}

TEST(ReadConfigValue, ReadsTelemetryCfgBesideTheProgram)
{
    TempFolder folder;
    folder.write("telemetry.cfg", "display_in_mph = 0   // km/h\r\n");
    EXPECT_EQ(read_config_value(folder.path(), "display_in_mph"), "0");
}

TEST(BuiltinSetting, BuiltInAddresses)
{
    const MemorySettings settings;
    // Names match ignoring case and blanks; a known name appends its path to the base, and any
    // other name gives the base alone.
    const std::string base = endpoint_settings::default_base_url;
    EXPECT_EQ(builtin_setting(settings, "Upload_URL"), base + "/vantor2002/php/lap_upload_258.php");
    EXPECT_EQ(builtin_setting(settings, "  Upload_URL "), builtin_setting(settings, "upload_url"));
    EXPECT_EQ(builtin_setting(settings, "Track_Table_URL"), base + "/vantor2002/php/db_list_circuit.php");
    EXPECT_EQ(builtin_setting(settings, "home_URL"), base + "/vantor2002");
    EXPECT_EQ(builtin_setting(settings, "anything else"), base);
    EXPECT_EQ(builtin_setting(settings, "ftp_home"), endpoint_settings::default_ftp_home);
    EXPECT_EQ(builtin_setting(settings, "ftp_user"), endpoint_settings::default_ftp_user);
}

TEST(BuiltinSetting, SettingsOverrideTheDefaults)
{
    MemorySettings settings;
    settings.save("endpoints", "base_url", "http://127.0.0.1:8765");
    settings.save("endpoints", "ftp_home", "127.0.0.1:2121");
    settings.save("endpoints", "ftp_user", "tester");
    EXPECT_EQ(builtin_setting(settings, "Upload_URL"), "http://127.0.0.1:8765/vantor2002/php/lap_upload_258.php");
    EXPECT_EQ(builtin_setting(settings, "home_URL"), "http://127.0.0.1:8765/vantor2002");
    EXPECT_EQ(builtin_setting(settings, "unknown"), "http://127.0.0.1:8765");
    EXPECT_EQ(builtin_setting(settings, "ftp_home"), "127.0.0.1:2121");
    EXPECT_EQ(builtin_setting(settings, "ftp_user"), "tester");

    // An empty saved value counts as not set, so the built-in default comes back.
    settings.save("endpoints", "ftp_user", "");
    EXPECT_EQ(builtin_setting(settings, "ftp_user"), endpoint_settings::default_ftp_user);
}

TEST(BuiltinSetting, FtpPasswordComesOnlyFromTheProtectedStore)
{
    MemorySettings settings;
    // A password saved as a plain setting is ignored; only one saved with save_secret is returned.
    settings.save("endpoints", "ftp_pass", "plain text is never used");
    EXPECT_EQ(builtin_setting(settings, "ftp_pass"), "");

    settings.save_secret("endpoints", "ftp_pass", "s3cret");
    EXPECT_EQ(builtin_setting(settings, " FTP_PASS "), "s3cret");
}

}  // namespace
}  // namespace lapscope
