#pragma once
// The three forms made the way the program makes them, with the error box
// recorded instead of shown, and the settings file in the test's own folder.
#include "app/qt/Unit1.h"
#include "app/qt/Unit2.h"
#include "app/qt/Unit3.h"
#include "imaging/file_io.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tessivo::testing {

class ScriptedForm : public TForm1 {
  public:
    std::vector<std::string> errors;

  protected:
    void showErrorBox(const std::string& text) override { errors.push_back(text); }
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        ASSERT_NE(config, nullptr);
        settingsFile_ = std::string(config) + "/tessivo/tessivo.ini";
        std::filesystem::remove_all(std::string(config) + "/tessivo");
    }
    void TearDown() override {
        about.reset();
        form2.reset();
        form.reset();
    }

    void writeSettings(const std::string& text) {
        std::filesystem::create_directories(folderOf(settingsFile_));
        writeFileAtomic(settingsFile_, text);
    }
    std::string settingsText() const {
        const Bytes data = readFile(settingsFile_);
        return std::string(data.begin(), data.end());
    }

    // Start-up in the program's order: main window, settings dialog, About box.
    void start() {
        form = std::make_unique<ScriptedForm>();
        ASSERT_EQ(form->settingsFile(), settingsFile_);
        form->FormCreate();
        form2 = std::make_unique<TForm2>(form.get(), form->settingsFile());
        about = std::make_unique<TAboutBox>(form.get(), form->About->text(), form->Label3->text());
        form->setDialogs(form2.get(), about.get());
        QCoreApplication::processEvents();
    }

    // The menu item with this caption, searched through every menu of the window.
    QAction* menuItem(const QString& caption) const {
        for (QMenu* menu : form->findChildren<QMenu*>())
            for (QAction* action : menu->actions())
                if (action->text() == caption)
                    return action;
        ADD_FAILURE() << "no menu item " << caption.toStdString();
        return nullptr;
    }

    std::string settingsFile_;
    std::unique_ptr<ScriptedForm> form;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TAboutBox> about;
};

} // namespace tessivo::testing
