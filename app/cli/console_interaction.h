#pragma once
#include "app/cli/progress_printer.h"
#include "imaging/interaction.h"

#include <functional>
#include <optional>
#include <string>

namespace tessivo::cli {

// The window's questions answered from the command line: no pauses, no
// dialogs, status texts on standard error.
class ConsoleInteraction : public Interaction {
  public:
    using FileAnswer = std::function<std::optional<std::string>(const FileDialogRequest&)>;

    ConsoleInteraction(ProgressPrinter& printer, bool quiet) : printer_(printer), quiet_(quiet) {}

    // Answers of the file dialogs and of the radar palette question.
    FileAnswer openAnswer;
    FileAnswer saveAnswer;
    std::optional<std::string> palette;

    // Forgets the failure of the previous file.
    void beginFile();
    // Marks the current file failed with a text beginning "Fehler: ".
    void fail(const std::string& text);
    bool failed() const { return !failure_.empty(); }
    ProgressPrinter& printer() { return printer_; }
    // How many status texts have been shown so far.
    int statusCount() const { return statusCount_; }
    const std::string& failure() const { return failure_; }

    void setStatus(const std::string& text) override;
    void processEvents() override;
    bool cancelRequested() const override { return cancel_; }
    void setCancelRequested(bool value) override { cancel_ = value; }
    void pause(int) override {}
    void setTemplateLabel(const std::string&) override {}
    void enterBusyState() override {}
    void leaveBusyState() override {}
    bool askYesNo(const std::string& caption, const std::string& text) override;
    void showMessage(const std::string& caption, const std::string& text) override;
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override;
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override;

  private:
    ProgressPrinter& printer_;
    bool quiet_;
    bool cancel_ = false;
    int statusCount_ = 0;
    std::string failure_;
};

// Ctrl+C asks the running command to stop, as the window's cancel button does.
void installInterruptHandler();

} // namespace tessivo::cli
