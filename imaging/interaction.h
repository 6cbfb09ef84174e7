#pragma once
#include <optional>
#include <string>

namespace tessivo {

// What a file-open or file-save dialog is asked to show. The filter is the
// Windows-style "Description|*.a;*.b|Description|*.c" string.
struct FileDialogRequest {
    std::string title;
    std::string filter;
    std::string initialFolder;
    std::string fileName;
    std::string defaultExtension; // ".bmp"; empty for none
};

// The window as long routines see it. The Qt shell implements it; tests use
// a recording fake. Texts are UTF-8.
class Interaction {
  public:
    virtual ~Interaction() = default;

    // Replaces the whole status line; an empty text clears it.
    virtual void setStatus(const std::string& text) = 0;
    // Processes pending window events; a click on a cancel button sets the
    // cancel flag of the running command during this call.
    virtual void processEvents() = 0;
    virtual bool cancelRequested() const = 0;
    virtual void setCancelRequested(bool value) = 0;
    virtual void pause(int milliseconds) = 0;
    // The big label behind the picture ("Keine Vorlage geladen", ...).
    virtual void setTemplateLabel(const std::string& text) = 0;
    virtual void enterBusyState() = 0;
    virtual void leaveBusyState() = 0;
    // Yes/No question; true for "Ja".
    virtual bool askYesNo(const std::string& caption, const std::string& text) = 0;
    // Message box with an OK button.
    virtual void showMessage(const std::string& caption, const std::string& text) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) = 0;
    // Opens a document with the desktop's associated program; the outcome is not
    // reported. Front ends without a desktop do nothing.
    virtual void openWithDefaultProgram(const std::string& /*path*/) {}
};

} // namespace tessivo
