/*
 * Provides a test double for Interaction. It records every status, label, message, question,
 * dialog request, pause and busy change in public vectors and counters. It answers yes/no
 * questions and file dialogs from scripted queues, popping one answer per call and falling back to
 * no or cancelled once a queue is empty. Tests fill the queues and onPump before running code and
 * inspect the records afterwards.
 */
#pragma once
#include "imaging/interaction.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tessivo::testing {

// Records what a routine shows and answers its questions from a script.
class FakeInteraction : public Interaction {
  public:
    std::vector<std::string> statuses;     // every status text, in order
    std::vector<std::string> labels;       // every template-label text
    std::vector<std::string> messages;     // "caption|text" of message boxes
    std::vector<std::string> questions;    // "caption|text" of yes/no boxes
    std::vector<std::string> opened;       // documents handed to the desktop
    // Whole requests are kept, so tests can check title, filter, initial folder and file name.
    std::vector<FileDialogRequest> openRequests, saveRequests;
    std::vector<int> pauses;
    int eventPumps = 0;
    int busyEnters = 0, busyLeaves = 0;
    bool busy = false;
    bool cancel = false;

    std::deque<bool> yesNoAnswers;                       // default answer: false
    std::deque<std::optional<std::string>> openAnswers;  // default: cancelled
    std::deque<std::optional<std::string>> saveAnswers;  // default: cancelled
    // Called on every event pump with its 1-based number; may set `cancel`.
    std::function<void(int)> onPump;

    // The latest status, or an empty string if none was set.
    std::string status() const { return statuses.empty() ? std::string() : statuses.back(); }
    std::string label() const { return labels.empty() ? std::string() : labels.back(); }

    void setStatus(const std::string& text) override { statuses.push_back(text); }
    void processEvents() override {
        // The counter rises before onPump runs, so the first call sees 1 and a test can cancel on
        // an exact pump.
        ++eventPumps;
        if (onPump)
            onPump(eventPumps);
    }
    bool cancelRequested() const override { return cancel; }
    void setCancelRequested(bool value) override { cancel = value; }
    void pause(int milliseconds) override { pauses.push_back(milliseconds); }
    void setTemplateLabel(const std::string& text) override { labels.push_back(text); }
    void enterBusyState() override {
        ++busyEnters;
        busy = true;
    }
    void leaveBusyState() override {
        ++busyLeaves;
        busy = false;
    }
    bool askYesNo(const std::string& caption, const std::string& text) override {
        // The question is recorded even when no scripted answer remains.
        questions.push_back(caption + "|" + text);
        if (yesNoAnswers.empty())
            return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    void showMessage(const std::string& caption, const std::string& text) override {
        messages.push_back(caption + "|" + text);
    }
    std::optional<std::string> chooseOpenFile(const FileDialogRequest& request) override {
        openRequests.push_back(request);
        return next(openAnswers);
    }
    std::optional<std::string> chooseSaveFile(const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return next(saveAnswers);
    }
    void openWithDefaultProgram(const std::string& path) override { opened.push_back(path); }

  private:
    // Shared by both file dialogs; a stored nullopt also means cancelled, just as an empty queue
    // does.
    static std::optional<std::string> next(std::deque<std::optional<std::string>>& answers) {
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace tessivo::testing
