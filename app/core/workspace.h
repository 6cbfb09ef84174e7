#pragma once
#include "imaging/bitmap.h"

#include <string>

namespace tessivo {

// What a file dialog remembers between runs: its initial folder once set, and
// the file name chosen last.
struct DialogMemory {
    std::string initialFolder;
    std::string fileName;
};

// The state the main window owns for the whole run. The cancel flag lives
// behind the Interaction, which the window implements.
struct Workspace {
    int graphicMode = 0;           // selected item 0..8 of the mode list
    std::string templatePath;      // template chosen last; empty when none
    Bitmap workBitmap;             // empty when no template is loaded
    DialogMemory openDialog;       // "Vorlage öffnen"
    DialogMemory saveDialog;       // "Vorlage als Bitmap exportieren"
    std::string programFolder;     // folder of the executable
    std::string tempFolder;        // private temporary folder of this run
};

// Captions of the nine modes, in the order of the mode list.
extern const char* const kModeCaptions[9];

// Clears the template: empty picture, empty status line, "Keine Vorlage geladen", no path.
class Interaction;
void ClearTemplate(Workspace& workspace, Interaction& ui);

} // namespace tessivo
