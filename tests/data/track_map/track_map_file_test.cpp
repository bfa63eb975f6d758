/*
 * Tests that save track map files into a program folder and read them into a TrackMap through
 * refresh_track_map, or straight from a stream through read_track_map. A file holds a tagged
 * segment count, the segments, and two name checks; the map keeps every segment and copies the
 * boundary segments into a second table. Validity needs a matching name check and unchanged
 * boundary lines; a failure logs two debug lines, yet the segments read are still used. Refresh
 * reads only when the store's track differs from the loaded one, and damaged files keep whatever
 * fits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "lapscope/data/track_map/track_map.h"
#include "lapscope/data/track_map/track_map_file.h"
#include "lapscope/data/track_map/track_map_format.h"
#include "support/test_data_context.h"
#include "support/track_map_files.h"

namespace lapscope {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The two debug log lines expected whenever a file fails its checks or is damaged: a fixed
// message, then the track name.
const std::vector<std::string> conflict_lines{"FILENAME/CHECKSUM CONFLICT", "Testring"};

// A segment from (x1, z1) to (x2, z2) with its type code, which is stored as a float.
TrackSegment line(float x1, float z1, float x2, float z2, float type)
{
    return {x1, z1, x2, z2, type};
}

// clang-format off
const std::vector<TrackSegment> mixed_segments{
    line(0, 0, 100, 0, segment_outline),      line(100, 0, 100, 50, segment_boundary),
    line(0, 5, 100, 5, segment_outline_light), line(7, 7, 8, 8, 7),  // an unknown type: kept only
    line(-5, 1, -5, 9, segment_boundary),
};
// clang-format on

class TrackMapFileTest : public ::testing::Test {
protected:
    // Starting a data set names the track whose map refresh reads.
    TrackMapFileTest() { data.store.start_new_data_set("Testring"); }

    void save(const TrackMapFileParts& parts, const std::string& track = "Testring")
    {
        save_track_map(data.program_folder, track, parts);
    }
    // Reads the map for the store's current track from the tracks folder inside the program
    // folder, logging to the context's debug log.
    void refresh() { refresh_track_map(map, data.store.map_track_name, data.program_folder.path(), data.log); }
    std::vector<std::string> log() const { return debug_log_messages(data.program_folder); }

    TestDataContext data;
    TrackMap map;
};

TEST_F(TrackMapFileTest, KeepsEverySegmentAndCopiesBoundaryLinesInFileOrder)
{
    save(sealed_track_map(mixed_segments, "Testring"));
    refresh();

    EXPECT_TRUE(map.track_file_valid());
    EXPECT_EQ(map.loaded_map_track(), "Testring");
    EXPECT_EQ(map.track_map_points(), mixed_segments);
    // Only the two segments of type segment_boundary are copied, in their file order; the unknown
    // type 7 stays in the segment table only.
    EXPECT_THAT(map.track_boundary_lines(), ElementsAre(mixed_segments[1], mixed_segments[4]));
    EXPECT_THAT(log(), IsEmpty());
}

TEST_F(TrackMapFileTest, AnEmptyFileIsValidAndHasNoLines)
{
    save(sealed_track_map({}, "Testring"));
    refresh();

    EXPECT_TRUE(map.track_file_valid());
    EXPECT_EQ(map.track_point_count(), 0);
    EXPECT_EQ(map.track_boundary_count(), 0);
}

TEST_F(TrackMapFileTest, MissingFileLeavesEmptyTablesSilently)
{
    refresh();

    EXPECT_FALSE(map.track_file_valid());
    // Even with no file, the track counts as loaded, so the next refresh on it does not look
    // again.
    EXPECT_EQ(map.loaded_map_track(), "Testring");
    EXPECT_EQ(map.track_point_count(), 0);
    EXPECT_THAT(log(), IsEmpty());
}

TEST_F(TrackMapFileTest, ReadsOnlyWhenTheTrackChanges)
{
    save(sealed_track_map(mixed_segments, "Testring"));
    refresh();
    save(sealed_track_map({}, "Testring"));
    refresh();
    EXPECT_EQ(map.track_point_count(), 5) << "the same track is not read again";

    data.store.start_new_data_set("Otherring");
    // Starting another data set changes only the name in the store; the map changes at the next
    // refresh.
    EXPECT_EQ(map.track_boundary_count(), 2) << "a track change alone keeps the previous map";
    EXPECT_TRUE(map.track_file_valid());
    refresh();
    EXPECT_EQ(map.track_point_count(), 0);
    EXPECT_FALSE(map.track_file_valid());

    data.store.start_new_data_set("Testring");
    refresh();
    // Back on the first track, refresh reads its file again and finds the empty map saved earlier,
    // so the map of an earlier track is not kept.
    EXPECT_EQ(map.track_point_count(), 0) << "back on the first track, its file is read again";
    EXPECT_TRUE(map.track_file_valid());
}

// The two name checks to write into a file, and whether that file should be valid.
struct NameChecks {
    const char* name;
    float first;
    float second;
    bool valid;
};

TEST_F(TrackMapFileTest, EitherNameCheckMakesTheFileValid)
{
    const float right = track_name_check("Testring");
    for (const NameChecks& checks :
         {NameChecks{"first wrong", right + 1, right, true}, NameChecks{"second wrong", right, right + 1, true},
          NameChecks{"both wrong", right + 1, right + 2, false}}) {
        SCOPED_TRACE(checks.name);
        // Each case gets its own context and map, so one case's log lines and table contents
        // cannot reach the next.
        TestDataContext fresh;
        fresh.store.start_new_data_set("Testring");
        TrackMapFileParts parts = sealed_track_map(mixed_segments, "Testring");
        parts.name_check_1 = checks.first;
        parts.name_check_2 = checks.second;
        save_track_map(fresh.program_folder, "Testring", parts);
        TrackMap fresh_map;
        refresh_track_map(fresh_map, fresh.store.map_track_name, fresh.program_folder.path(), fresh.log);

        EXPECT_EQ(fresh_map.track_file_valid(), checks.valid);
        EXPECT_EQ(fresh_map.track_boundary_count(), 2) << "a file that fails its checks is still used";
        // Only when both checks are wrong are the conflict lines logged.
        EXPECT_EQ(debug_log_messages(fresh.program_folder), checks.valid ? std::vector<std::string>{} : conflict_lines);
    }
}

TEST_F(TrackMapFileTest, NameCheckIsOnTheUpperCasedFileNameOfTheTrack)
{
    EXPECT_EQ(track_name_check("Testring"), track_name_check("TESTRING"));
    // Folders before the name are dropped, with either kind of separator, and letter case does not
    // count.
    EXPECT_EQ(track_name_check("Testring"), track_name_check("a/b\\testring"));
    EXPECT_NE(track_name_check("Testring"), track_name_check("Testrinh"));
}

TEST_F(TrackMapFileTest, MovedBoundaryLinesFailTheContentCheck)
{
    TrackMapFileParts parts = sealed_track_map(mixed_segments, "Testring");
    // The name checks still match, but the check over the boundary lines no longer does once one
    // line has moved.
    parts.segments[1].x2 += 10;
    save(parts);
    refresh();

    EXPECT_FALSE(map.track_file_valid());
    EXPECT_EQ(log(), conflict_lines);
}

TEST_F(TrackMapFileTest, TrackNamesWithFoldersStayInsideTheTracksFolder)
{
    data.store.start_new_data_set("../outside/Testring");
    data.program_folder.write("outside/Testring.dat", track_map_bytes(sealed_track_map(mixed_segments, "Testring")));
    refresh();
    // The folders in the track name are dropped, so the reader looks for tracks/Testring.dat,
    // which is not there yet; the file outside is never read.
    EXPECT_EQ(map.track_point_count(), 0);

    data.store.start_new_data_set("..\\Testring");
    save(sealed_track_map(mixed_segments, "Testring"));
    refresh();
    // "..\\Testring" also comes down to Testring, so the file saved in the tracks folder is read.
    EXPECT_EQ(map.track_point_count(), 5);
    EXPECT_TRUE(map.track_file_valid());
}

// The file of `parts` with its segment count replaced by `count` written as `type`.
std::string with_count(const TrackMapFileParts& parts, TaggedType type, double count)
{
    std::ostringstream tagged;
    write_tagged_number(tagged, type, count);
    // Two bytes of type code and four bytes of value: the count exactly as track_map_bytes writes
    // it.
    constexpr std::size_t int32_count_bytes = 6;
    return tagged.str() + track_map_bytes(parts).substr(int32_count_bytes);
}

TEST_F(TrackMapFileTest, SegmentCountMayComeInAnyTaggedType)
{
    const TrackMapFileParts sealed = sealed_track_map(mixed_segments, "Testring");
    for (TaggedType type : {TaggedType::int16, TaggedType::int32, TaggedType::single, TaggedType::double_precision}) {
        SCOPED_TRACE(static_cast<int>(type));
        TrackMap read;
        std::istringstream file(with_count(sealed, type, 5));
        // read_track_map returns whether the file is valid; the tagged type of the count must not
        // change that.
        EXPECT_TRUE(read_track_map(file, "Testring", read));
        EXPECT_EQ(read.track_point_count(), 5);
    }
}

struct DamagedFile {
    const char* name;
    std::string bytes;
    // How many segments and boundary lines the map should keep from these bytes.
    int segments_kept;
    int boundary_lines_kept;
};

std::vector<TrackSegment> many(int count, float type)
{
    // Identical segments, enough to overflow a table.
    return std::vector<TrackSegment>(static_cast<std::size_t>(count), line(1, 2, 3, 4, type));
}

std::vector<DamagedFile> damaged_files()
{
    const TrackMapFileParts sealed = sealed_track_map(mixed_segments, "Testring");
    const std::string whole = track_map_bytes(sealed);
    // One boundary line more than the table holds, plus an outline: every segment fits, and the
    // boundary table stops at its maximum.
    std::vector<TrackSegment> boundaries = many(TrackMap::max_boundary_lines + 1, segment_boundary);
    boundaries.push_back(line(0, 0, 1, 1, segment_outline));
    // In "ends inside the third segment", 6 count bytes plus two 20-byte segments plus 7 bytes
    // keeps the first two segments, and the second of them is a boundary line.
    return {
        {"more segments than the table holds",
         track_map_bytes(sealed_track_map(many(TrackMap::max_segments + 1, segment_outline), "Testring")),
         TrackMap::max_segments, 0},
        {"announces more segments than it holds", with_count(sealed, TaggedType::int32, 1e9), 5, 2},
        {"more boundary lines than the table holds", track_map_bytes(sealed_track_map(boundaries, "Testring")),
         TrackMap::max_boundary_lines + 2, TrackMap::max_boundary_lines},
        {"ends inside the third segment", whole.substr(0, 6 + 2 * 20 + 7), 2, 1},
        {"ends inside the name checks", whole.substr(0, whole.size() - 2), 5, 2},
        {"unknown type code", std::string("\x09\x00", 2) + whole.substr(2), 0, 0},
        {"fraction of a segment count", with_count(sealed, TaggedType::single, 2.5), 0, 0},
        {"negative segment count", with_count(sealed, TaggedType::int32, -1), 0, 0},
    };
}

TEST_F(TrackMapFileTest, DamagedFilesKeepWhatFitsAndAreNotValid)
{
    for (const DamagedFile& damaged : damaged_files()) {
        SCOPED_TRACE(damaged.name);
        TestDataContext fresh;
        fresh.store.start_new_data_set("Testring");
        // Writes the damaged bytes at the very path the reader looks for track Testring.
        fresh.program_folder.write("tracks/Testring.dat", damaged.bytes);
        TrackMap fresh_map;
        refresh_track_map(fresh_map, fresh.store.map_track_name, fresh.program_folder.path(), fresh.log);

        EXPECT_FALSE(fresh_map.track_file_valid());
        EXPECT_EQ(fresh_map.track_point_count(), damaged.segments_kept);
        EXPECT_EQ(fresh_map.track_boundary_count(), damaged.boundary_lines_kept);
        // Every damaged file logs the same conflict lines as one that fails its checks.
        EXPECT_EQ(debug_log_messages(fresh.program_folder), conflict_lines);
    }
}

}  // namespace
}  // namespace lapscope
