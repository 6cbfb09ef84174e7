// tessivo-cli: the window's commands for scripts and batches.
#include "app/cli/batch.h"
#include "imaging/error.h"
#include "imaging/file_io.h"
#include "transfer/settings_file.h"

#include <cstdio>
#include <unistd.h>

using namespace tessivo;
using namespace tessivo::cli;

namespace {

std::string programFolder() {
    char buffer[4096];
    // readlink does not add a terminator; the length it returns builds the string. On failure the
    // current directory is used.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return ".";
    return folderOf(std::string(buffer, static_cast<std::size_t>(n)));
}

// The receiver settings the window would use, as its settings dialog shows them.
ReceiverSettings receiverSettings(const std::string& folder) {
    const std::string path = SettingsFile(folder);
    ReceiverSettings settings = fileExists(path) ? LoadSettings(path) : ReceiverSettings{};
    // The host is shown the way the window's address field shows it.
    settings.host = AddressFieldText(settings.host);
    return settings;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::fprintf(stderr, "tessivo-cli: %s\n\n%s", error.text.c_str(), kUsage);
        // Usage errors exit with 2 and print the usage text on stderr.
        return 2;
    }
    if (options.action == Action::Help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    try {
        installInterruptHandler();
        // The temporary folder lives until main returns, which covers every command it runs.
        TemporaryFolder temp;
        const std::string folder = programFolder();
        Environment environment{folder, temp.path(), receiverSettings(folder), FtpOptions{}};
        // In-place progress lines are used only when stderr is a terminal.
        ProgressPrinter printer(stderr, ::isatty(STDERR_FILENO) == 1);
        ConsoleInteraction ui(printer, options.quiet);
        switch (options.action) {
        case Action::Generate:
            return runGenerate(options, environment, ui);
        case Action::Export:
            return runExport(options, environment, ui);
        case Action::Upload:
            return runUpload(options, environment, ui);
        case Action::Help:
            break;
        }
    } catch (const std::exception& error) {
        // Failures outside the per-file work, such as the settings file or the temporary folder,
        // end the run with status 1.
        std::fprintf(stderr, "Fehler: %s\n", error.what());
        return 1;
    }
    return 0;
}
