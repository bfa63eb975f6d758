#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

namespace lapscope {

// A path as Qt must be given it to open the same file: its bytes as they are, whatever code
// page the names in them came from.
inline QString qt_path(const std::filesystem::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

}  // namespace lapscope
