/*
 * Holds an INI text as a list of lines and changes only the lines it sets. The constructor splits
 * the text into lines_ and picks the line end from the first line. findSection gives the line
 * range of a section and findKey searches a key inside that range; value and setValue both go
 * through that pair. The helpers in the anonymous namespace sort lines into section headers and
 * key lines, trim them, and add or remove quotes.
 */
#include "transfer/ini_file.h"

#include "imaging/error.h"

namespace tessivo {

namespace {

// Only space and tab count as blanks, so any other whitespace stays part of a name or value.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(const std::string& s) {
    std::size_t begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// Compares without regard to case for ASCII letters only: "Ftp" matches "FTP", but any other byte
// must match exactly.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The name of a "[section]" line, or nothing for any other line.
std::optional<std::string> sectionOf(const std::string& line) {
    // Blanks before the "[" still make the line a header.
    const std::string t = trimmed(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const auto close = t.find(']');
    // A header without "]" takes the rest of the line as its name. Blanks inside the brackets are
    // dropped: "[ FTP ]" has close = 6, and substr(1, 5) = " FTP " trims to "FTP".
    return trimmed(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// The key of a "key=value" line, or nothing for any other line.
std::optional<std::string> keyOf(const std::string& line) {
    const auto equals = line.find('=');
    // A header that holds "=", such as "[a=b]", is still a header and not a key.
    if (equals == std::string::npos || sectionOf(line))
        return std::nullopt;
    return trimmed(line.substr(0, equals));
}

bool isQuote(char c) {
    return c == '"' || c == '\'';
}

bool needsQuotes(const std::string& value) {
    if (value.empty())
        return false;
    if (isBlank(value.front()) || isBlank(value.back()))
        return true;
    // Values that are already quoted get a second pair, so reading takes off only the outer pair:
    // 'x' is written as "'x'" and reads back as 'x'.
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

std::string unquoted(const std::string& raw) {
    std::string value = trimmed(raw);
    // Only one pair is removed, and only when both ends hold the same quote character, so "abc' is
    // kept as it is.
    if (value.size() >= 2 && isQuote(value.front()) && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

} // namespace

IniFile::IniFile(const std::string& text) {
    std::size_t start = 0;
    // A final "\n" adds no empty last line: "a\nb\n" gives ["a", "b"], while "a\n\nb" gives ["a",
    // "", "b"].
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            // Only the first line decides which line end every line gets when the text is written
            // back.
            if (lines_.empty())
                lineEnd_ = "\r\n";
        }
        lines_.push_back(std::move(line));
        start = end + 1;
    }
}

std::optional<IniFile::Range> IniFile::findSection(const std::string& section) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto name = sectionOf(lines_[i]);
        if (!name || !sameName(*name, section))
            continue;
        // The range runs to the next header or to the end of the text, so blank lines before the
        // next header belong to it.
        std::size_t end = i + 1;
        while (end < lines_.size() && !sectionOf(lines_[end]))
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniFile::findKey(const Range& range, const std::string& key) const {
    for (std::size_t i = range.header + 1; i < range.end; ++i) {
        const auto name = keyOf(lines_[i]);
        if (name && sameName(*name, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::value(const std::string& section,
                                          const std::string& key) const {
    const auto range = findSection(section);
    if (!range)
        return std::nullopt;
    const auto line = findKey(*range, key);
    if (!line)
        return std::nullopt;
    const std::string& text = lines_[*line];
    // The value starts after the first "=", so "k=a=b" gives "a=b".
    return unquoted(text.substr(text.find('=') + 1));
}

void IniFile::setValue(const std::string& section, const std::string& key,
                       const std::string& value) {
    // The three-argument string is needed to include the NUL; a plain literal would end before it.
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
        throw Error("Der Wert von \"" + key + "\" enthält einen Zeilenumbruch");
    const std::string written = needsQuotes(value) ? "\"" + value + "\"" : value;

    const auto range = findSection(section);
    if (!range) {
        // The new section is appended without a blank line before it.
        lines_.push_back("[" + section + "]");
        lines_.push_back(key + "=" + written);
        return;
    }
    if (const auto line = findKey(*range, key)) {
        // Keeps the key's spelling from the file but drops the blanks around "=": " Host = x"
        // becomes "Host=new".
        lines_[*line] = *keyOf(lines_[*line]) + "=" + written;
        return;
    }
    // After the section's last non-blank line, so blank separators stay between sections.
    std::size_t at = range->end;
    while (at > range->header + 1 && trimmed(lines_[at - 1]).empty())
        --at;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), key + "=" + written);
}

std::string IniFile::text() const {
    std::string out;
    // Every line, the last one included, gets a line end; an empty IniFile gives an empty text.
    for (const auto& line : lines_)
        out += line + lineEnd_;
    return out;
}

} // namespace tessivo
