/*
 * Turns a Windows "description|patterns" filter into Qt name filters.
 */
#include "app/qt/file_filters.h"

namespace tessivo {

QStringList NameFiltersFromWindowsFilter(const std::string& filter) {
    const QStringList fields = QString::fromStdString(filter).split('|');
    QStringList result;
    // Fields are read in pairs, so a trailing description with no patterns is dropped.
    // "Bilder|*.bmp;*.*" gives "Bilder (*.bmp *)".
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        QStringList patterns;
        for (QString pattern : fields[i + 1].split(';', Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            if (pattern == "*.*")
                pattern = "*";
            if (!pattern.isEmpty())
                patterns << pattern;
        }
        // A pair whose patterns are all blank produces no filter.
        if (patterns.isEmpty())
            continue;
        // Qt reads the patterns from the last pair of parentheses.
        result << fields[i].trimmed() + " (" + patterns.join(' ') + ")";
    }
    return result;
}

} // namespace tessivo
