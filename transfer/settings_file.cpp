/*
 * Finds, reads and writes the program's settings file. SettingsFile chooses the path.
 * ReadWindowState and LoadSettings read keys through IniFile, and SaveSettings merges the window
 * state and the receiver settings into the existing text before replacing the file. kReceiverKeys
 * links each key name to a ReceiverSettings field, so loading and saving use the same list in the
 * same order. The password is written scrambled and unscrambled again when it is read.
 * AddressFieldText turns any text into a dotted four-part address.
 */
#include "transfer/settings_file.h"

#include "imaging/error.h"
#include "imaging/file_io.h"
#include "transfer/ini_file.h"
#include "transfer/scramble_password.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace tessivo {

namespace {

constexpr const char* kFileName = "tessivo.ini";
// Used when the stored password is empty or missing.
constexpr const char* kDefaultPassword = "kelp4";

// Keys of the receiver settings in the order they are written.
struct ReceiverKey {
    const char* name;
    // A member pointer, so that one loop can read or assign each field through settings.*field.
    std::string ReceiverSettings::*field;
};
const ReceiverKey kReceiverKeys[] = {
    {"DBOX2_IP", &ReceiverSettings::host},
    {"DBOX2_User", &ReceiverSettings::user},
    {"DBOX2_Password", &ReceiverSettings::password},
    {"DBOX2_Path_Shutdown", &ReceiverSettings::pathShutdown},
    {"DBOX2_Path_Radiomode", &ReceiverSettings::pathRadiomode},
    {"DBOX2_Path_Scan", &ReceiverSettings::pathScan},
    {"DBOX2_Path_Bootlogos", &ReceiverSettings::pathBootlogos},
};

// An empty HOME is ignored and the password database is asked next; "/" is the last resort.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

IniFile readIni(const std::string& path) {
    // A missing file gives an empty IniFile, so every key falls back to its default.
    if (!fileExists(path))
        return IniFile();
    const Bytes data = readFile(path);
    return IniFile(std::string(data.begin(), data.end()));
}

} // namespace

std::string SettingsFile(const std::string& programFolder) {
    const std::string beside = programFolder + "/" + kFileName;
    // An empty programFolder is skipped, since it would point at "/tessivo.ini".
    if (!programFolder.empty() && fileExists(beside))
        return beside;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored just like an unset one.
    const std::string base = config && config[0] == '/' ? config : homeFolder() + "/.config";
    return base + "/tessivo/" + kFileName;
}

std::string ReadWindowState(const std::string& settingsFile) {
    return readIni(settingsFile).value("APP", "MAINFORM_WindowState").value_or("");
}

ReceiverSettings LoadSettings(const std::string& settingsFile) {
    const IniFile ini = readIni(settingsFile);
    ReceiverSettings settings;
    for (const auto& key : kReceiverKeys)
        if (auto value = ini.value("FTP", key.name))
            settings.*key.field = std::move(*value);
    // The loop above copied the scrambled password as it was stored; this replaces it with the
    // plain one, or with the default when it is empty.
    const std::string stored = ini.value("FTP", "DBOX2_Password").value_or("");
    settings.password = stored.empty() ? kDefaultPassword : ScramblePassword(stored);
    return settings;
}

void SaveSettings(const std::string& settingsFile, const std::string& windowState,
                  const ReceiverSettings& settings) {
    namespace fs = std::filesystem;
    // Built up front, so every failure below, including filesystem exceptions, ends as this one
    // message.
    const Error failure("In " + settingsFile + " kann nicht geschrieben werden");
    try {
        // Write through a symbolic link rather than replacing the link itself.
        std::error_code ec;
        // The error_code form keeps is_symlink from throwing; an error counts as "not a link".
        // weakly_canonical follows the whole chain of links.
        const std::string target = fs::is_symlink(settingsFile, ec)
                                       ? fs::weakly_canonical(settingsFile).string()
                                       : settingsFile;
        // A write-protected file stays as it is, although the folder would allow replacing it.
        if (fileExists(target) && ::access(target.c_str(), W_OK) != 0)
            throw failure;
        const fs::path folder = fs::path(target).parent_path();
        // A newly created folder is restricted to its owner (rwx for the owner only).
        if (!folder.empty() && !fs::is_directory(folder)) {
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms::owner_all);
        }

        // Reads the target itself, so the lines this program does not set are kept.
        IniFile ini = readIni(target);
        ini.setValue("APP", "MAINFORM_WindowState", windowState);
        // A copy, so the caller's settings keep the plain password.
        ReceiverSettings stored = settings;
        stored.password = ScramblePassword(settings.password);
        for (const auto& key : kReceiverKeys)
            ini.setValue("FTP", key.name, stored.*key.field);
        writeFileAtomic(target, ini.text(), 0600);
    } catch (const std::exception&) {
        throw failure;
    }
}

std::string AddressFieldText(const std::string& text) {
    int parts[4] = {0, 0, 0, 0};
    std::size_t start = 0;
    for (int& part : parts) {
        if (start > text.size())
            break;
        auto dot = text.find('.', start);
        if (dot == std::string::npos)
            dot = text.size();
        const std::string piece = text.substr(start, dot - start);
        start = dot + 1;

        // A whole-number text within the 32-bit range; anything else is 0.
        std::size_t i = 0;
        // Only leading spaces are skipped; a trailing space makes the piece invalid and gives 0.
        while (i < piece.size() && piece[i] == ' ')
            ++i;
        const bool negative = i < piece.size() && piece[i] == '-';
        if (i < piece.size() && (piece[i] == '-' || piece[i] == '+'))
            ++i;
        std::int64_t number = 0;
        // An empty piece, or one holding only a sign, is invalid.
        bool valid = i < piece.size();
        for (; valid && i < piece.size(); ++i) {
            valid = piece[i] >= '0' && piece[i] <= '9';
            number = number * 10 + (piece[i] - '0');
            // Stops at 2147483648 so that "-2147483648" is still accepted; the 64-bit number
            // cannot overflow before the loop ends.
            valid = valid && number <= 2147483648LL;
        }
        if (negative)
            number = -number;
        // Rejects +2147483648, while -2147483648 passes and gives 0.
        valid = valid && number <= 2147483647LL;
        part = valid ? static_cast<int>(number & 0xFF) : 0;
    }
    return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." +
           std::to_string(parts[2]) + "." + std::to_string(parts[3]);
}

} // namespace tessivo
