#pragma once

#include "file_io.h"
#include "run_seams.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace arcpatch {

// Bytes [from, to) of the archive as it is now; empty by default.
struct ArchiveRange {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// The new archive: `directory`, the old archive's bytes `before`, `stored`, the old archive's
// bytes `after`.
struct NewArchive {
    std::string directory;
    ArchiveRange before;
    std::string stored;
    ArchiveRange after;
};

// Claims temp$$$.mas (saying so and waiting while another run holds it), writes the new
// archive to it from the old one, open and locked as `archive`, and moves it into the old one's
// place with the group, mode and ACL the old one has by then. Throws Failure with a printable message; the archive
// is then as it was.
void rewrite_archive(const File& archive, const NewArchive& content, std::ostream& out, const RunSeams& seams);

}  // namespace arcpatch
