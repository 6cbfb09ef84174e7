#pragma once
#include "app/core/workspace.h"

#include <string>

namespace tessivo {

// Start-up: deletes any of the boot logo's temporary files inside
// workspace.tempFolder left over from an earlier run. The caption of the main
// window (MainWindowCaption) goes into the title line of the boot logo encoder.
void PrepareTemporaryFiles(Workspace& workspace, const std::string& windowCaption);

// Exit: deletes this run's temporary files.
void DeleteTemporaryFiles(const Workspace& workspace);

} // namespace tessivo
