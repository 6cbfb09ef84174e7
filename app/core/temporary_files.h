#pragma once
#include "app/core/workspace.h"

#include <string>

namespace tessivo {

// Start-up: sets up this run's temporary file names inside workspace.tempFolder
// and deletes any of them left over from an earlier run. The caption of the
// main window goes into the title line of the boot logo encoder.
void PrepareTemporaryFiles(Workspace& workspace, const std::string& windowCaption);

// Exit: deletes this run's temporary files.
void DeleteTemporaryFiles(const Workspace& workspace);

} // namespace tessivo
