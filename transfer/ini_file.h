#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tessivo {

// An INI text read and written the way the Windows profile functions do it, so
// files stay interchangeable with them: section and key names match without
// regard to case, the first of duplicate sections or keys wins, and every line
// this program does not set is kept where it stands. ";" and "#" inside a
// value are part of the value.
class IniFile {
  public:
    IniFile() = default;
    // Accepts LF and CR LF line ends; writes back the kind the text used.
    explicit IniFile(const std::string& text);

    // The value with surrounding blanks and one pair of surrounding quotes
    // (double or single) removed; nothing when the section or key is missing.
    std::optional<std::string> value(const std::string& section, const std::string& key) const;

    // Replaces the key's line in place, or appends the key to the end of its
    // section, or appends the section to the end of the text. Values that would
    // otherwise lose characters on reading (leading or trailing blanks,
    // surrounding quotes) are written between double quotes. Throws Error for a
    // value holding a line break or NUL, which one line cannot carry.
    void setValue(const std::string& section, const std::string& key, const std::string& value);

    std::string text() const;

  private:
    struct Range {
        std::size_t header; // line of "[section]"
        std::size_t end;    // one past the section's last line
    };
    std::optional<Range> findSection(const std::string& section) const;
    std::optional<std::size_t> findKey(const Range& range, const std::string& key) const;

    std::vector<std::string> lines_;
    std::string lineEnd_ = "\n";
};

} // namespace tessivo
