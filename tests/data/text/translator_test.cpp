/*
 * Tests for Translator, which is built from a program folder inside a simulator folder and looks
 * texts up in a dictionary there. The dictionary in the simulator's Options folder comes before
 * the one beside the program. Some channel names are first turned into built-in English labels,
 * which the dictionary can then translate. The tests also pin down the line syntax, that the
 * dictionary is never looked for again in a run where it was missing, and a case-insensitive cache
 * of fixed size whose entries outlive edits to the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lapscope/data/text/translator.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

// The simulator's folder with the program folder "lapscope" inside it.
class Translation : public ::testing::Test {
protected:
    // The program folder must exist even in tests that write no dictionary, since every Translator
    // is built from it.
    Translation() { std::filesystem::create_directories(program_folder()); }

    std::filesystem::path program_folder() const { return simulator.path() / "lapscope"; }
    void write_options_dictionary(const std::string& text) const { simulator.write("Options/telem.dic", text); }
    // Both dictionaries share the file name and differ only in folder: Options beside the program
    // folder, or inside it.
    void write_program_dictionary(const std::string& text) const { simulator.write("lapscope/telem.dic", text); }

    TempFolder simulator;
};

TEST_F(Translation, SimulatorDictionaryComesBeforeTheProgramsOwn)
{
    write_program_dictionary("\"Lap\" = \"beside the program\"\r\n");
    // A fresh Translator for each check, so a result cached by one translator cannot hide the
    // newly written dictionary.
    EXPECT_EQ(Translator(program_folder()).translate("Lap"), "beside the program");

    write_options_dictionary("\"Lap\" = \"in Options\"\r\n");
    EXPECT_EQ(Translator(program_folder()).translate("Lap"), "in Options");
    // The Options folder must still be found from the program folder when the path ends in a
    // separator.
    EXPECT_EQ(Translator(program_folder() / "").translate("Lap"), "in Options") << "trailing separator";
}

TEST_F(Translation, ReadingRules)
{
    // Covers a comment line, a line without '=', a key listed twice, quotes, tabs, a trailing
    // comment, an empty key and an empty value.
    write_options_dictionary("// lapscope texts\r\n"
                             "no equals sign here\r\n"
                             "\"Lap saved\"                                    =  \"Tour enregistr\xe9\"\r\n"
                             "Lap saved = second line loses\r\n"
                             "Lap time=Tour\r\n"
                             "\"Sector\" = \" Secteur \"\r\n"
                             "\tBest\t=\tMeilleur\t\r\n"
                             "SPEED = Vitesse\r\n"
                             "\"Web\" = \"http://example\"\r\n"
                             "Driver = Pilote // the player\r\n"
                             "= empty key\r\n"
                             "Empty =\r\n"
                             "LOCALE = \"FRA\"\r\n");
    // A single translator for every case, so each lookup here also fills the cache; no case
    // repeats a text.
    Translator translator(program_folder());
    const struct {
        const char* what;
        const char* text;
        std::string result;
    } cases[] = {
        {"quoted key and value, first match", "Lap saved", "Tour enregistr\xe9"},
        {"unquoted", "Lap time", "Tour"},
        {"blanks inside quotes stay", "Sector", " Secteur "},
        {"tabs read as blanks", "Best", "Meilleur"},
        {"key in another letter case", "Speed", "Vitesse"},
        {"a comment cuts a quoted value", "Web", "http:"},
        {"a comment after a value", "Driver", "Pilote"},
        {"an empty value", "Empty", ""},
        {"no entry", "Throttle", "Throttle"},
        {"language code", "LOCALE", "FRA"},
        {"an empty text", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translator.translate(c.text), c.result) << c.what;
}

TEST_F(Translation, ChannelNamesGetEnglishLabelsFirst)
{
    write_options_dictionary("\"Chassis Slip Angle\" = \"Angle de d\xe9rive\"\r\n");
    Translator translator(program_folder());
    // "Yaw" first becomes its English label "Chassis Slip Angle", and only that label is looked up
    // in the dictionary, in either letter case.
    EXPECT_EQ(translator.translate("Yaw"), "Angle de d\xe9rive");
    EXPECT_EQ(translator.translate("yaw"), "Angle de d\xe9rive");
    // A built-in label shows through even when the dictionary has no entry for it.
    EXPECT_EQ(translator.translate("DTIME"), "Incremental Time Difference");
    EXPECT_EQ(translator.translate("(no data loaded)"), "...");
    // "LOCALE" has no built-in label, and this dictionary has no entry for it, so it comes back
    // unchanged.
    EXPECT_EQ(translator.translate("LOCALE"), "LOCALE");
}

TEST_F(Translation, WithoutDictionaryEveryTextGetsItsDefault)
{
    Translator translator(program_folder());
    EXPECT_EQ(translator.translate("dtime"), "Incremental Time Difference");
    EXPECT_EQ(translator.translate("Lap"), "Lap");
    // A dictionary that appears later is never looked for in this run.
    write_options_dictionary("Lap = Tour\r\n");
    EXPECT_EQ(translator.translate("dtime"), "Incremental Time Difference");
    // "Lap time" was never asked before, so it is not held in the cache: the dictionary written at
    // run time is simply never read.
    EXPECT_EQ(translator.translate("Lap time"), "Lap time");
}

TEST_F(Translation, CachedResultsOutliveDictionaryChanges)
{
    write_options_dictionary("Lap = Tour\r\n");
    Translator translator(program_folder());
    EXPECT_EQ(translator.translate("Lap"), "Tour");
    EXPECT_EQ(translator.translate("Gear"), "Gear");

    write_options_dictionary("Lap = Runde\r\nGear = Gang\r\nBrake = Bremse\r\n");
    // The cache is keyed without letter case, so "LAP" finds the entry "Lap" stored and ignores
    // the new "Runde".
    EXPECT_EQ(translator.translate("LAP"), "Tour") << "cached in another letter case";
    EXPECT_EQ(translator.translate("Gear"), "Gear") << "a text without entry is cached too";
    // A text not yet in the cache reads the changed file, so each cache miss goes to the
    // dictionary again.
    EXPECT_EQ(translator.translate("Brake"), "Bremse") << "a new text reads the dictionary";
}

TEST_F(Translation, CacheStopsGrowingAtItsSize)
{
    write_options_dictionary("Lap = Tour\r\n");
    Translator translator(program_folder());
    translator.translate("Lap");
    // With "Lap" counted, this fills the cache with exactly cache_size texts.
    for (std::size_t i = 1; i < Translator::cache_size; ++i)
        translator.translate("text " + std::to_string(i));

    write_options_dictionary("Lap = Runde\r\nOverflow = first\r\n");
    EXPECT_EQ(translator.translate("Overflow"), "first");
    write_options_dictionary("Lap = Runde\r\nOverflow = second\r\n");
    // Getting "second" after "first" shows "Overflow" was never stored: once the cache is full,
    // each new text reads the file again.
    EXPECT_EQ(translator.translate("Overflow"), "second") << "the 1001st text is not cached";
    // A full cache does not evict older texts to make room.
    EXPECT_EQ(translator.translate("Lap"), "Tour") << "cached texts keep their place";
}

}  // namespace
}  // namespace lapscope
