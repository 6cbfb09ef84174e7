#pragma once
#include "transfer/receiver_settings.h"

#include <string>

namespace tessivo {

// Where the settings live: tessivo.ini in the program's folder when it exists
// there (a portable installation), otherwise $XDG_CONFIG_HOME/tessivo/tessivo.ini,
// ~/.config/tessivo/tessivo.ini when that variable is unset or not absolute.
std::string SettingsFile(const std::string& programFolder);

// The stored state of the main window ("maximized", "normal", ...); empty when
// the file or the key is missing.
std::string ReadWindowState(const std::string& settingsFile);

// The receiver settings of the file; each missing key gives its default, an
// empty or missing password the default password.
ReceiverSettings LoadSettings(const std::string& settingsFile);

// Writes the window state and the receiver settings (password scrambled) into
// the file, keeping every other line of it. The file is replaced atomically and
// readable by its owner only; missing folders are created. Throws Error
// "In {path} kann nicht geschrieben werden" when that is not possible.
void SaveSettings(const std::string& settingsFile, const std::string& windowState,
                  const ReceiverSettings& settings);

// The text the address field shows for a given text: four dot-separated parts,
// each a decimal number (anything else counts as 0) of which the low 8 bits count.
std::string AddressFieldText(const std::string& text);

} // namespace tessivo
