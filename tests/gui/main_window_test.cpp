/*
 * Checks the main window by driving it through its real widgets and through scripted commands.
 * Each test calls WindowTest::start() to build fresh forms. Before clicking, a test replaces
 * entries of form->commands with lambdas, so no real loading, generating or uploading runs. Those
 * lambdas run while the window is busy, which lets them inspect the locked window from inside.
 * Tests about stored settings write tessivo.ini before start() and call TearDown() before the next
 * start() in the same test, so each round builds new forms that read the file again.
 */
#include "imaging/error.h"
#include "transfer/settings_file.h"
#include "window_fixture.h"

#include "app/qt/picture_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace tessivo::testing {
namespace {

// The control a click at the centre of `control` reaches.
QWidget* frontAt(QWidget* control) {
    // childAt on the parent returns the topmost child at that point. When a cancel button has the
    // same geometry as the button it covers, the result shows which of the two is in front and
    // would receive a click.
    return control->parentWidget()->childAt(control->geometry().center());
}

// Replaces the loadTemplate command. It puts an 8 x 4, 24-bit bitmap and a path into the workspace
// and sets the status and label as a finished load does, so the clearing tests have something to
// clear.
void loadSomething(Workspace& workspace, Interaction& ui) {
    workspace.workBitmap = Bitmap(8, 4, 24);
    workspace.templatePath = "/bilder/foto.jpg";
    ui.setStatus("Vorlage geladen");
    ui.setTemplateLabel("");
}

TEST_F(WindowTest, StartsEmptyWithCaptionAndModes) {
    start();
    EXPECT_EQ(form->windowTitle(), "Tessivo V1.0");
    EXPECT_EQ(form->About->text(), QString::fromUtf8("Über Tessivo V1.0"));
    // Nine modes in all; the upload test below uses the same count to map indices 0 to 8.
    ASSERT_EQ(form->ComboBox1->count(), 9);
    EXPECT_EQ(form->ComboBox1->itemText(4), QString::fromUtf8("Boot Logo \"logo-fb\""));
    EXPECT_EQ(form->ComboBox1->currentIndex(), 0);
    EXPECT_EQ(form->status(), "");
    EXPECT_EQ(form->Label1->text(), "Keine Vorlage geladen");
    EXPECT_FALSE(form->workspace().tempFolder.empty());
    EXPECT_TRUE(form->errors.empty());
    // The cancel buttons lie exactly under the buttons they stand in for.
    EXPECT_EQ(form->Button3->geometry(), form->Button1->geometry());
    EXPECT_EQ(form->Button4->geometry(), form->Button2->geometry());
    // When idle, a click on either start button reaches that button itself, so the cancel buttons
    // lie behind.
    EXPECT_EQ(frontAt(form->Button1), form->Button1);
    EXPECT_EQ(frontAt(form->Button2), form->Button2);
}

TEST_F(WindowTest, ModeChangeAndVorlageLoeschenClearTheTemplate) {
    start();
    // Both ways of clearing run in the same loop, each against a template loaded just before.
    const std::pair<const char*, std::function<void()>> clearers[] = {
        {"mode change", [this] { form->ComboBox1->setCurrentIndex(4); }},
        {"Vorlage löschen", [this] { menuItem(QString::fromUtf8("Vorlage löschen"))->trigger(); }},
    };
    form->commands.loadTemplate = loadSomething;
    for (const auto& [name, clear] : clearers) {
        SCOPED_TRACE(name);
        // Button1Click runs the replaced loadTemplate, so the window reacts as it does after a
        // real load.
        form->Button1Click();
        ASSERT_FALSE(form->Image1->image().isNull()); // the loaded picture is shown
        ASSERT_EQ(form->status(), "Vorlage geladen");
        clear();
        EXPECT_TRUE(form->workspace().workBitmap.empty());
        EXPECT_TRUE(form->workspace().templatePath.empty());
        EXPECT_TRUE(form->Image1->image().isNull());
        EXPECT_EQ(form->status(), "");
        EXPECT_EQ(form->Label1->text(), "Keine Vorlage geladen");
    }
    // Only the mode change touches graphicMode; after both rounds it is still the index chosen by
    // the first clearer.
    EXPECT_EQ(form->workspace().graphicMode, 4);
}

// While loading or generating runs, only its cancel button takes input.
TEST_F(WindowTest, WhileBusyOnlyTheCancelButtonWorks) {
    // The members are pointers to members, so one loop body can cover both operations: the click
    // that starts the work, the command slot that is replaced, the button that was clicked, and
    // the cancel button expected in front of it.
    struct Case {
        const char* name;
        void (TForm1::*start)();
        std::function<void(Workspace&, Interaction&)> ShellCommands::*command;
        QPushButton* TForm1::*started;
        QPushButton* TForm1::*cancel;
    };
    const Case cases[] = {
        {"Vorlage öffnen", &TForm1::Button1Click, &ShellCommands::loadTemplate, &TForm1::Button1,
         &TForm1::Button3},
        {"Grafik erzeugen", &TForm1::Button2Click, &ShellCommands::generate, &TForm1::Button2,
         &TForm1::Button4},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedForm& f = *form;
        bool ran = false;
        // The lambda runs inside the busy phase, so every check in it sees the window while it is
        // locked.
        f.commands.*c.command = [&](Workspace&, Interaction& ui) {
            ran = true;
            // The flag is cleared first, so the later check can only pass because of the click on
            // the cancel button.
            ui.setCancelRequested(false);
            EXPECT_TRUE(f.busy());
            for (QWidget* w : std::initializer_list<QWidget*>{f.Button1, f.Button2, f.Button5,
                                                              f.Button6, f.ComboBox1})
                EXPECT_FALSE(w->isEnabled());
            for (QMenu* m : {f.Datei1, f.Bearbeiten1, f.Einstellungen, f.FTP1, f.N1})
                EXPECT_FALSE(m->menuAction()->isEnabled());

            // A click on a menu opens nothing, the close box and "Programm beenden" do nothing.
            QMenuBar* bar = f.menuBar();
            // A real click on the "Datei" title of the menu bar; with the menu disabled, no popup
            // may appear.
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(f.Datei1->menuAction()).center());
            EXPECT_FALSE(f.Datei1->isVisible());
            // close() returning false means the close request was refused while busy; the window
            // stays visible.
            EXPECT_FALSE(f.close());
            EXPECT_TRUE(f.isVisible());

            // The cancel button lies in front and sets the flag.
            QWidget* front = frontAt(f.*c.started);
            EXPECT_EQ(front, f.*c.cancel);
            QTest::mouseClick(front, Qt::LeftButton);
            // The command runs on the GUI thread, so the click's events are delivered only when
            // the command itself processes events.
            ui.processEvents();
            EXPECT_TRUE(ui.cancelRequested());
        };
        (f.*c.start)();
        EXPECT_TRUE(ran);
        // Once the command returns, the busy state is left: the start button is in front again and
        // the menus and mode box are enabled.
        EXPECT_FALSE(f.busy());
        EXPECT_EQ(frontAt(f.*c.started), f.*c.started);
        EXPECT_TRUE(f.Datei1->menuAction()->isEnabled());
        EXPECT_TRUE(f.ComboBox1->isEnabled());
    }
}

// An error inside any command reaches the error box, and the window is usable again.
TEST_F(WindowTest, ErrorsOfCommandsAreShownAndTheWindowIsFreed) {
    start();
    ScriptedForm& f = *form;
    // One command throws the program's own Error and the other throws a std::runtime_error after
    // entering the busy state itself. The expected list shows that both texts reach the error box,
    // in the order the commands ran.
    f.commands.generate = [](Workspace&, Interaction&) {
        throw Error("Datei \"bild.raw\" kann nicht geschrieben werden");
    };
    f.commands.colourCommand = [](Workspace&, Interaction& ui, ColourCommand) {
        ui.enterBusyState();
        throw std::runtime_error("kaputt");
    };
    f.Button2Click();
    menuItem("Sepia")->trigger();
    EXPECT_EQ(f.errors, (std::vector<std::string>{
                            "Datei \"bild.raw\" kann nicht geschrieben werden", "kaputt"}));
    // The window is no longer busy even though the colour command entered the busy state and never
    // left it.
    EXPECT_FALSE(f.busy());
    EXPECT_EQ(frontAt(f.Button2), f.Button2);
    EXPECT_TRUE(f.Button1->isEnabled());
    EXPECT_TRUE(f.N1->menuAction()->isEnabled());
}

// The colour commands hold the busy state themselves: "Schwarz/Weiss" runs
// with the window enabled, and a command's own busy state is left afterwards.
TEST_F(WindowTest, ColourCommandsBringNoBusyStateOfTheirOwn) {
    start();
    ScriptedForm& f = *form;
    std::vector<bool> busyDuring;
    // Records busy() at the moment each colour command starts; only Sepia enters and leaves a busy
    // state of its own.
    f.commands.colourCommand = [&](Workspace&, Interaction& ui, ColourCommand command) {
        busyDuring.push_back(f.busy());
        if (command == ColourCommand::Sepia) {
            ui.enterBusyState();
            ui.leaveBusyState();
        }
    };
    menuItem("Schwarz/Weiss")->trigger();
    menuItem("Sepia")->trigger();
    // Both entries are false: the window does not enter a busy state around a colour command.
    EXPECT_EQ(busyDuring, (std::vector<bool>{false, false}));
    EXPECT_FALSE(f.busy());
    EXPECT_TRUE(f.Bearbeiten1->menuAction()->isEnabled());
}

TEST_F(WindowTest, FtpUploadButtonFollowsTheModeAndReadsTheDialog) {
    start();
    std::vector<std::pair<UploadTarget, ReceiverSettings>> uploads;
    form->commands.upload = [&](Workspace&, Interaction&, UploadTarget target,
                                const ReceiverSettings& s) {
        uploads.push_back({target, s});
    };
    form2->Edit4->setText("/var/eigene");
    // Expected upload target for each mode index; modes 5 to 8 have no upload, so the button must
    // not call the command.
    const std::optional<UploadTarget> expected[] = {UploadTarget::Shutdown,
                                                    UploadTarget::Radiomode,
                                                    UploadTarget::Scan,
                                                    UploadTarget::LogoLcd,
                                                    UploadTarget::LogoFb,
                                                    std::nullopt,
                                                    std::nullopt,
                                                    std::nullopt,
                                                    std::nullopt};
    for (int mode = 0; mode < 9; ++mode) {
        uploads.clear();
        form->ComboBox1->setCurrentIndex(mode);
        form->Button5Click();
        if (!expected[mode]) {
            EXPECT_TRUE(uploads.empty()) << mode;
            continue;
        }
        ASSERT_EQ(uploads.size(), 1u) << mode;
        EXPECT_EQ(uploads[0].first, *expected[mode]);
        // The path typed into Edit4 of the settings dialog reaches pathRadiomode of the settings
        // passed to upload.
        EXPECT_EQ(uploads[0].second.pathRadiomode, "/var/eigene");
    }
}

TEST_F(WindowTest, RestoresOnlyExactlyMaximized) {
    const std::pair<const char*, bool> cases[] = {
        {"maximized", true}, {"Maximized", false}, {"normal", false}, {"", false}};
    for (const auto& [stored, maximized] : cases) {
        SCOPED_TRACE(stored);
        // Only this one key differs between rounds; the expected results show that the stored
        // value must match "maximized" exactly, case included.
        writeSettings(std::string("[APP]\nMAINFORM_WindowState=") + stored + "\n");
        start();
        EXPECT_EQ(form->isMaximized(), maximized);
        // Destroys the forms so that the next start() builds new ones that read the rewritten
        // file.
        TearDown();
    }
}

TEST_F(WindowTest, ExitStoresTheWindowState) {
    // The third case maximizes and then minimizes the window; the stored state for it is "normal".
    const std::pair<const char*, std::function<void(QWidget&)>> cases[] = {
        {"normal", [](QWidget&) {}},
        {"maximized", [](QWidget& w) { w.showMaximized(); }},
        {"normal",
         [](QWidget& w) {
             w.showMaximized();
             w.showMinimized();
         }},
    };
    for (const auto& [state, change] : cases) {
        start();
        change(*form);
        ASSERT_TRUE(form->close());
        EXPECT_EQ(ReadWindowState(settingsFile_), state);
        TearDown();
    }
}

// Writing must fail: settings are written first to create the folder, then the folder is replaced
// by a plain file of the same name.
TEST_F(WindowTest, ExitStillClosesWhenTheSettingsCannotBeWritten) {
    start();
    // A file where the settings folder should be.
    writeSettings("");
    std::filesystem::remove_all(folderOf(settingsFile_));
    writeFileAtomic(folderOf(settingsFile_), std::string("in the way"));
    // Closing still succeeds, and the failed write is reported in the error box together with the
    // file's path.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->errors,
              std::vector<std::string>{"In " + settingsFile_ + " kann nicht geschrieben werden"});
}

} // namespace
} // namespace tessivo::testing
