#include "lapscope/data/base/chunked_file_bytes.h"

#include <string>

#include <gtest/gtest.h>

#include "lapscope/data/base/read_only_file.h"
#include "support/temp_folder.h"

namespace lapscope {
namespace {

// Runs of bytes come out whole and in order across the chunks, and the end of the file
// ends them for good: whether it falls inside a chunk or where one would begin.
TEST(ChunkedFileBytes, HandsOutRunsAcrossChunksUntilTheFileEnds)
{
    const int64_t start = 13;
    for (const std::size_t length :
         {std::size_t{5 * (1 << 19) + 77}, static_cast<std::size_t>(start) + 4 * (1 << 18)}) {
        SCOPED_TRACE(length);
        std::string bytes(length, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7 + i / 251);
        const TempFolder folder;
        const ReadOnlyFile file(folder.write("bytes", bytes));

        ChunkedFileBytes chunks(file, start, 229);
        std::size_t at = start;
        for (std::size_t round = 0;; ++round) {
            const std::size_t size = round % 3 == 0 ? 1 : round % 3 == 1 ? 229 : 24;
            ASSERT_EQ(chunks.position(), static_cast<int64_t>(at));
            const uint8_t* run = chunks.take(size);
            if (at + size > bytes.size()) {
                EXPECT_EQ(run, nullptr);
                break;
            }
            ASSERT_NE(run, nullptr) << at;
            ASSERT_EQ(std::string(reinterpret_cast<const char*>(run), size), bytes.substr(at, size)) << at;
            at += size;
        }
        // What is left still comes out a byte at a time, and then nothing, again and again.
        while (const uint8_t* byte = chunks.take(1))
            ASSERT_EQ(static_cast<char>(*byte), bytes[at++]);
        EXPECT_EQ(at, bytes.size());
        EXPECT_EQ(chunks.take(1), nullptr);
    }
}

}  // namespace
}  // namespace lapscope
