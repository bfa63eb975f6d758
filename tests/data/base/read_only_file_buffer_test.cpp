#include "lapscope/data/base/read_only_file_buffer.h"

#include <istream>
#include <string>

#include <gtest/gtest.h>

#include "lapscope/data/base/read_only_file.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

// A stream reads the file's bytes in order across the buffer's refills, tells where it is, moves
// back and on from the start or from where it is, and ends where the file ends.
TEST(ReadOnlyFileBuffer, ReadsTellsAndMovesAcrossRefillsUntilTheFileEnds)
{
    std::string bytes(200'000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    const TempFolder folder;
    const ReadOnlyFile file(folder.write("bytes", bytes));
    ReadOnlyFileBuffer buffer(file);
    std::istream in(&buffer);

    std::string run(100'000, '\0');
    ASSERT_TRUE(in.read(run.data(), static_cast<std::streamsize>(run.size())));
    EXPECT_EQ(run, bytes.substr(0, run.size()));
    EXPECT_EQ(in.tellg(), 100'000);

    const struct {
        std::streamoff offset;
        std::ios_base::seekdir from;
        std::streamoff at;
    } moves[] = {
        {-3, std::ios_base::cur, 99'997},       // back within the bytes buffered
        {-70'001, std::ios_base::cur, 29'997},  // back before them
        {150'000, std::ios_base::beg, 150'000},
        {5, std::ios_base::cur, 150'006},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.at);
        ASSERT_TRUE(in.seekg(move.offset, move.from));
        EXPECT_EQ(in.tellg(), move.at);
        EXPECT_EQ(in.get(), static_cast<unsigned char>(bytes[static_cast<std::size_t>(move.at)]));
        EXPECT_EQ(in.tellg(), move.at + 1);
    }

    ASSERT_TRUE(in.seekg(-10, std::ios_base::cur));
    run.assign(60'000, '\0');
    EXPECT_FALSE(in.read(run.data(), static_cast<std::streamsize>(run.size())));
    EXPECT_EQ(run.substr(0, static_cast<std::size_t>(in.gcount())), bytes.substr(149'997));
    EXPECT_TRUE(in.eof());
}

}  // namespace
}  // namespace lapscope
