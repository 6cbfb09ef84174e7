/*
 * Puts the Interaction interface on the console for batch runs. Status texts and messages go to
 * the shared ProgressPrinter unless quiet is set. Texts that start with "Fehler", or that report a
 * user abort, also mark the current file failed. File dialogs are answered by the callbacks the
 * batch drivers set. Ctrl+C only sets a flag, which processEvents turns into the cancel request
 * the core commands poll.
 */
#include "app/cli/console_interaction.h"

#include <csignal>
#include <cstdlib>

namespace tessivo::cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int) {
    // A second Ctrl+C before the first is handled exits at once with status 130, without any
    // cleanup.
    if (interrupted)
        std::_Exit(130);
    interrupted = 1;
}

bool isFailureText(const std::string& text) {
    // rfind from position 0 is a prefix test.
    return text.rfind("Fehler", 0) == 0 || text == "Abbruch durch Benutzer";
}

} // namespace

void installInterruptHandler() {
    std::signal(SIGINT, onInterrupt);
}

void ConsoleInteraction::beginFile() {
    failure_.clear();
    cancel_ = false;
}

void ConsoleInteraction::fail(const std::string& text) {
    // Only the first failure of a file is kept.
    if (failure_.empty())
        failure_ = text;
}

void ConsoleInteraction::setStatus(const std::string& text) {
    ++statusCount_;
    if (isFailureText(text))
        fail(text);
    if (!quiet_)
        printer_.show(text);
}

void ConsoleInteraction::processEvents() {
    if (interrupted)
        cancel_ = true;
}

bool ConsoleInteraction::askYesNo(const std::string&, const std::string& text) {
    // The only question a batch answers with yes: use an existing radar palette.
    return palette && text == "Soll eine vorhandene Palette (*.pal) verwendet werden?";
}

void ConsoleInteraction::showMessage(const std::string&, const std::string& text) {
    if (text.find("Fehler") != std::string::npos)
        fail(text);
    if (!quiet_)
        printer_.show(text);
}

std::optional<std::string> ConsoleInteraction::chooseOpenFile(const FileDialogRequest& request) {
    return openAnswer ? openAnswer(request) : std::nullopt;
}

std::optional<std::string> ConsoleInteraction::chooseSaveFile(const FileDialogRequest& request) {
    return saveAnswer ? saveAnswer(request) : std::nullopt;
}

} // namespace tessivo::cli
