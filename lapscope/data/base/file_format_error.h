#pragma once

#include <stdexcept>
#include <string>

namespace lapscope {

// A file whose bytes cannot be what its reader expects: it ends inside a value, or a value is
// out of the format's bounds. Readers throw it from the point of discovery; the operation that
// opened the file catches it, puts the store back as it was (TelemetryStore::restore) and
// treats the file as refused. Its text says what is wrong, for the message that names the file.
class FileFormatError : public std::runtime_error {
public:
    explicit FileFormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace lapscope
