#pragma once

#include <QString>
#include <QStringList>
#include <string>

namespace lapscope {

// Texts are Windows-1252 bytes everywhere outside Qt; these are the only conversions.
QString to_qstring(const std::string& cp1252);
// Characters that Windows-1252 cannot hold become "?".
std::string to_cp1252(const QString& text);
// The characters of `text` that Windows-1252 cannot hold, each once, in order of appearance.
QStringList outside_cp1252(const QString& text);

}  // namespace lapscope
