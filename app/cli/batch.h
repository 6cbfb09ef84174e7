#pragma once
#include "app/cli/cli_options.h"
#include "app/cli/console_interaction.h"
#include "transfer/ftp_session.h"

#include <string>

namespace tessivo::cli {

struct Environment {
    std::string programFolder;
    std::string tempFolder;
    ReceiverSettings settings; // from the settings file
    FtpOptions ftp;            // port 21 and the usual bounds; tests shorten them
};

// Each returns the exit status: 0 when every file was made, 1 when any failed.
int runGenerate(const Options& options, const Environment& environment, ConsoleInteraction& ui);
int runExport(const Options& options, const Environment& environment, ConsoleInteraction& ui);
int runUpload(const Options& options, const Environment& environment, ConsoleInteraction& ui);

} // namespace tessivo::cli
