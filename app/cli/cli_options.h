#pragma once
#include "app/core/commands.h"

#include <optional>
#include <string>
#include <vector>

namespace tessivo::cli {

enum class Action { Help, Generate, Export, Upload };

struct Options {
    Action action = Action::Help;
    int mode = -1;
    std::vector<ColourCommand> edits;
    std::vector<std::string> templates; // generate: every template; export: the one template
    std::string exportPath;             // export: OUT.bmp
    UploadTarget target = UploadTarget::Shutdown;
    std::string uploadFile;
    std::optional<std::string> host, user, passwordFile;
    std::optional<std::string> palette; // radar: use this existing palette
    bool quiet = false;
};

// A command line that cannot be run; its text is German and goes with the usage text.
struct UsageError {
    std::string text;
};

// Parses the arguments after the program name. Throws UsageError.
Options parseOptions(const std::vector<std::string>& args);

// The mode index for "0".."8" or a short name such as "radiomode".
std::optional<int> parseMode(const std::string& text);
std::optional<ColourCommand> parseEdit(const std::string& text);
std::optional<UploadTarget> parseTarget(const std::string& text);
// Whether the window carries out this edit in this mode.
bool editAppliesToMode(ColourCommand edit, int mode);

extern const char* const kUsage;

} // namespace tessivo::cli
