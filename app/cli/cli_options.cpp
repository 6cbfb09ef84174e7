/*
 * Turns the command-line words into Options. The first word picks the action, then one pass
 * collects options and positional words, and a final step checks them for that action. An option
 * is accepted only for the actions it belongs to; anywhere else it is an unknown option. Every
 * rejected command line throws a UsageError carrying German text, which main prints with the usage
 * text. Name tables map words to mode numbers, colour commands and upload targets by exact,
 * case-sensitive match.
 */
#include "app/cli/cli_options.h"

#include <array>
#include <utility>

namespace tessivo::cli {

namespace {

// The index is the mode number parseMode returns, for example "shutdown" 0 and "radar" 8.
constexpr std::array<const char*, 9> kModeNames = {"shutdown", "radiomode", "scan",
                                                   "logo-lcd", "logo-fb",   "lcd-raw",
                                                   "lcd-png",  "fb-raw",    "radar"};

constexpr std::pair<const char*, ColourCommand> kEdits[] = {
    {"swap=rbg", ColourCommand::SwapRbg},
    {"swap=bgr", ColourCommand::SwapBgr},
    {"swap=brg", ColourCommand::SwapBrg},
    {"swap=grb", ColourCommand::SwapGrb},
    {"swap=gbr", ColourCommand::SwapGbr},
    {"grey", ColourCommand::Grey},
    {"sepia", ColourCommand::Sepia},
    {"bw", ColourCommand::BlackWhite},
    {"negative", ColourCommand::Negative},
    {"dither=floyd-steinberg", ColourCommand::FloydSteinberg},
    {"dither=burkes", ColourCommand::Burkes},
    {"dither=stucki", ColourCommand::Stucki},
    {"reduce=200", ColourCommand::Reduce200},
    {"reduce=175", ColourCommand::Reduce175},
    {"reduce=150", ColourCommand::Reduce150},
    {"reduce=125", ColourCommand::Reduce125},
    {"reduce=100", ColourCommand::Reduce100},
};

// Only modes 0 to 4 have an upload target, under the same names as the modes.
constexpr std::pair<const char*, UploadTarget> kTargets[] = {
    {"shutdown", UploadTarget::Shutdown}, {"radiomode", UploadTarget::Radiomode},
    {"scan", UploadTarget::Scan},         {"logo-lcd", UploadTarget::LogoLcd},
    {"logo-fb", UploadTarget::LogoFb},
};

// The five channel-swap commands, which are allowed in every mode.
bool isSwap(ColourCommand edit) {
    return edit == ColourCommand::SwapRbg || edit == ColourCommand::SwapBgr ||
           edit == ColourCommand::SwapBrg || edit == ColourCommand::SwapGrb ||
           edit == ColourCommand::SwapGbr;
}

} // namespace

// Printed to stdout for help and to stderr after every usage error; the exit codes listed at its
// end are the ones main returns.
const char* const kUsage =
    "Aufruf:\n"
    "  tessivo-cli generate --mode MODUS [--edit OP]... [--palette DATEI] VORLAGE...\n"
    "  tessivo-cli export --mode MODUS [--edit OP]... VORLAGE AUSGABE.bmp\n"
    "  tessivo-cli upload [--host ADRESSE] [--user NAME] [--password-file DATEI] ZIEL DATEI\n"
    "\n"
    "MODUS: 0-8 oder shutdown, radiomode, scan, logo-lcd, logo-fb, lcd-raw, lcd-png,\n"
    "       fb-raw, radar\n"
    "OP:    swap=rbg|bgr|brg|grb|gbr, grey, sepia, bw, negative,\n"
    "       dither=floyd-steinberg|burkes|stucki, reduce=200|175|150|125|100\n"
    "ZIEL:  shutdown, radiomode, scan, logo-lcd, logo-fb\n"
    "\n"
    "  --palette DATEI  Radar: vorhandene Palette verwenden\n"
    "  --quiet          nur Fehler anzeigen\n"
    "  --help           diese Hilfe\n"
    "\n"
    "Rückgabewert: 0 alle Dateien erzeugt, 1 mindestens ein Fehler, 2 falscher Aufruf.\n";

std::optional<int> parseMode(const std::string& text) {
    // Only a single digit counts as a number: "8" gives 8, while "9" or "08" fall through to the
    // name table and fail.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '8')
        return text[0] - '0';
    for (std::size_t i = 0; i < kModeNames.size(); ++i)
        if (text == kModeNames[i])
            return static_cast<int>(i);
    return std::nullopt;
}

std::optional<ColourCommand> parseEdit(const std::string& text) {
    for (const auto& [name, edit] : kEdits)
        if (text == name)
            return edit;
    return std::nullopt;
}

std::optional<UploadTarget> parseTarget(const std::string& text) {
    for (const auto& [name, target] : kTargets)
        if (text == name)
            return target;
    return std::nullopt;
}

bool editAppliesToMode(ColourCommand edit, int mode) {
    // Matches the mode check in RunColourCommand: modes 0 to 2 and 4 accept every edit, the others
    // only swaps. So "grey" in mode 3 is rejected here rather than being skipped silently later.
    return isSwap(edit) || mode <= 2 || mode == 4;
}

Options parseOptions(const std::vector<std::string>& args) {
    Options options;
    // An empty command line is a usage error with exit status 2, not a request for help.
    if (args.empty())
        throw UsageError{"Kein Befehl angegeben"};
    std::vector<std::string> positional;
    std::size_t i = 0;
    const std::string& command = args[i++];
    // Returns the default Options, whose action is already Help.
    if (command == "--help" || command == "-h" || command == "help")
        return options;
    if (command == "generate")
        options.action = Action::Generate;
    else if (command == "export")
        options.action = Action::Export;
    else if (command == "upload")
        options.action = Action::Upload;
    else
        throw UsageError{"Unbekannter Befehl \"" + command + "\""};

    // Takes the next word as the value even if it starts with '-': "--palette --quiet" uses
    // "--quiet" as the palette path.
    const auto value = [&](const std::string& option) -> const std::string& {
        if (i >= args.size())
            throw UsageError{"Zu " + option + " fehlt der Wert"};
        return args[i++];
    };
    bool onlyPositional = false;
    while (i < args.size()) {
        const std::string& arg = args[i++];
        // Empty words, a lone "-" and every word after "--" are positional.
        if (onlyPositional || arg.empty() || arg[0] != '-' || arg == "-") {
            positional.push_back(arg);
        } else if (arg == "--") {
            onlyPositional = true;
        } else if (arg == "--help" || arg == "-h") {
            // Help after the command returns at once; the words after it are not read and nothing
            // is validated.
            options.action = Action::Help;
            return options;
        } else if (arg == "--quiet" || arg == "-q") {
            options.quiet = true;
        } else if (arg == "--mode" && options.action != Action::Upload) {
            const std::string& text = value(arg);
            const auto mode = parseMode(text);
            if (!mode)
                throw UsageError{"Unbekannter Modus \"" + text + "\""};
            options.mode = *mode;
        } else if (arg == "--edit" && options.action != Action::Upload) {
            const std::string& text = value(arg);
            const auto edit = parseEdit(text);
            if (!edit)
                throw UsageError{"Unbekannte Bearbeitung \"" + text + "\""};
            options.edits.push_back(*edit);
        } else if (arg == "--palette" && options.action == Action::Generate) {
            options.palette = value(arg);
        } else if (arg == "--host" && options.action == Action::Upload) {
            options.host = value(arg);
        } else if (arg == "--user" && options.action == Action::Upload) {
            options.user = value(arg);
        } else if (arg == "--password-file" && options.action == Action::Upload) {
            options.passwordFile = value(arg);
        } else {
            throw UsageError{"Unbekannte Option \"" + arg + "\""};
        }
    }

    // Upload takes only the target and the file; mode and edits are not accepted for it.
    if (options.action == Action::Upload) {
        if (positional.size() != 2)
            throw UsageError{"upload erwartet ZIEL und DATEI"};
        const auto target = parseTarget(positional[0]);
        if (!target)
            throw UsageError{"Unbekanntes Ziel \"" + positional[0] + "\""};
        options.target = *target;
        options.uploadFile = positional[1];
        return options;
    }
    // The default of -1 means --mode was never given.
    if (options.mode < 0)
        throw UsageError{"--mode fehlt"};
    // Checked after the scan, so the order of --mode and --edit on the command line does not
    // matter.
    for (ColourCommand edit : options.edits)
        if (!editAppliesToMode(edit, options.mode))
            throw UsageError{"Diese Bearbeitung ist im Modus " + std::to_string(options.mode) +
                             " nicht möglich; dort gehen nur die Farbtausch-Befehle (swap=…)"};
    // Mode 8 is radar.
    if (options.palette && options.mode != 8)
        throw UsageError{"--palette gilt nur im Modus radar"};
    if (options.action == Action::Export) {
        if (positional.size() != 2)
            throw UsageError{"export erwartet VORLAGE und AUSGABE.bmp"};
        options.templates = {positional[0]};
        options.exportPath = positional[1];
    } else {
        // Generate takes any number of templates, at least one.
        if (positional.empty())
            throw UsageError{"Keine Vorlage angegeben"};
        options.templates = positional;
    }
    return options;
}

} // namespace tessivo::cli
