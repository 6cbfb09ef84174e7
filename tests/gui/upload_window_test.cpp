/*
 * Runs a real upload from the menu against a local FTP server. A ScriptedUser answers the window's
 * modal dialogs from a timer, because each dialog blocks the test's thread until it closes. The
 * test checks the title of the open dialog, the status text, the bytes that reached the server's
 * folder, and that the window is freed afterwards.
 */
#include "app/core/upload.h"
#include "support/loopback_ftp_server.h"
#include "window_fixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <sys/stat.h>

namespace tessivo::testing {
namespace {

// Answers the window's modal dialogs as a user would: picks `file` in the
// open dialog and notes (and closes) any message box.
class ScriptedUser {
  public:
    // The timer fires every 20 ms while a modal dialog runs its own event loop, and answer() looks
    // at whichever modal widget is active at that moment.
    explicit ScriptedUser(const std::string& file) : file_(QString::fromStdString(file)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(20);
    }
    std::vector<QString> dialogTitles, messages;

  private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialogTitles.push_back(dialog->windowTitle());
            // selectFile leaves the name field alone while it has the focus, so
            // type the name as a user would.
            dialog->selectFile(file_);
            // The name is also typed into the dialog's file name field, found by its object name,
            // so the typed name is what gets accepted.
            if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
                name->setText(file_);
            // accept is called through the meta-object system, so it runs as a slot of the dialog.
            QMetaObject::invokeMethod(dialog, "accept");
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Each message box is recorded and closed. The test expects none, so any error text
            // would show up in messages.
            messages.push_back(box->text());
            box->accept();
        }
    }
    QString file_;
    QTimer timer_;
};

TEST_F(WindowTest, MenuUploadSendsTheBootLogoToTheReceiver) {
    TemporaryFolder local, remote;
    ::mkdir((remote.path() + "/boot").c_str(), 0755);
    // Serves the remote folder to the user root with password geheim7 and writes its log into the
    // local folder; the dialog fields below are set to match.
    LoopbackFtpServer server(remote.path(), "root", "geheim7", local.path() + "/ftp.log");
    const std::string logo(1920, '\x5a');
    // A file name ending in "_logo-lcd", as the open dialog of this mode expects.
    const std::string chosen = local.path() + "/bild_logo-lcd";
    writeFileAtomic(chosen, logo);

    start();
    form2->JvIPAddress1->setText("127.0.0.1");
    form2->Edit2->setText("geheim7");
    form2->Edit6->setText("/boot");
    const int port = server.port();
    // Calls the real upload, pointed at the server's port instead of the default one.
    form->commands.upload = [port](Workspace& w, Interaction& ui, UploadTarget target,
                                   const ReceiverSettings& settings) {
        RunUploadWith(w, ui, target, settings, FtpOptions{port, 5000});
    };

    // Created before the menu item is triggered, so its timer is already running when the modal
    // open dialog blocks.
    ScriptedUser user(chosen);
    menuItem(QString::fromUtf8("FTP Upload \"logo-lcd\" Bootlogo"))->trigger();

    EXPECT_EQ(user.dialogTitles,
              std::vector<QString>{QString::fromUtf8("Boot Logo \"logo-lcd\" öffnen")});
    EXPECT_TRUE(user.messages.empty());
    EXPECT_EQ(
        form->status(),
        QString::fromUtf8("FTP Transfer \"bild_logo-lcd\" -> \"/boot/logo-lcd\" erfolgreich"));
    // The file is stored under the boot path as "logo-lcd", a name set by the target and not by
    // the chosen file's name.
    const Bytes sent = readFile(remote.path() + "/boot/logo-lcd");
    EXPECT_TRUE(std::string(sent.begin(), sent.end()) == logo);
    EXPECT_FALSE(form->busy());
    EXPECT_TRUE(form->Button5->isEnabled());
    EXPECT_TRUE(form->errors.empty());
}

} // namespace
} // namespace tessivo::testing
