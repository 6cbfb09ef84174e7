#pragma once
#include <QStringList>

#include <string>

namespace tessivo {

// Qt name filters for a Windows dialog filter "Description|*.a;*.b|Description|*.c":
// the same descriptions and patterns, "*.*" meaning every file.
QStringList NameFiltersFromWindowsFilter(const std::string& filter);

} // namespace tessivo
