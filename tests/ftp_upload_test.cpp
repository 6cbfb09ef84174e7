/*
 * Tests sending files to the receiver over FTP through RunUploadWith, RunUpload and UploadFile.
 * LoopbackFtpServer stores the files in a second temporary folder and writes a log, and
 * ScriptedFtpServer supplies replies that a real server does not give on request. FakeInteraction
 * answers the file dialog from openAnswers, which must be filled before each run. It also records
 * statuses, messages, dialog requests and busy enters and leaves, which the tests compare against
 * exact lists. The cases cover the RAW/PAL pairs, boot logos, failure reports, dialog folders and
 * the mode-to-target mapping.
 */
#include "app/core/upload.h"
#include "imaging/error.h"
#include "imaging/file_io.h"
#include "support/fake_interaction.h"
#include "support/loopback_ftp_server.h"
#include "support/scripted_ftp_server.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tessivo;
using tessivo::testing::Conversation;
using tessivo::testing::FakeInteraction;
using tessivo::testing::ScriptedFtpServer;
using Lines = std::vector<std::string>;

namespace {

// Used as the server's password and checked to appear in no status, message or server log line.
const std::string kPassword = "geheim7";

// Different seeds give the raw, pal and old remote files distinct contents, so a wrong file on the
// server shows up.
std::string bytesOf(std::size_t size, unsigned seed) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131 + seed) ^ (i >> 9));
    return data;
}

std::string contentOf(const std::string& path) {
    const Bytes bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

// A local folder with the files to send and a real FTP server whose home is
// a second folder.
class FtpUpload : public ::testing::Test {
  protected:
    TemporaryFolder local;
    TemporaryFolder remote;
    std::string log = local.path() + "/ftp.log";
    // Declared after local, remote and log, which it needs and which are therefore initialized
    // first. Its home is the remote folder, and it logs to a file in the local folder.
    tessivo::testing::LoopbackFtpServer server{remote.path(), "root", kPassword, log};
    ReceiverSettings settings;
    Workspace workspace;
    FakeInteraction ui;

    // The remote folders named by pathShutdown and pathBootlogos must exist before uploading;
    // programFolder is the dialog's starting folder while no template is set.
    void SetUp() override {
        ::mkdir((remote.path() + "/icons").c_str(), 0755);
        ::mkdir((remote.path() + "/boot").c_str(), 0755);
        settings.host = "127.0.0.1";
        settings.password = kPassword;
        settings.pathShutdown = "/icons";
        settings.pathBootlogos = "/boot";
        workspace.programFolder = local.path();
    }
    std::string write(const std::string& folder, const std::string& name, const std::string& data) {
        const std::string path = folder + "/" + name;
        writeFileAtomic(path, data);
        return path;
    }
    void upload(UploadTarget target, const std::string& choice) {
        // The dialog answer is queued before the run takes it; the 5000 ms wait applies to each
        // FTP session.
        ui.openAnswers.push_back(choice);
        RunUploadWith(workspace, ui, target, settings, FtpOptions{server.port(), 5000});
    }
    void expectNoPasswordShown() const {
        for (const std::string& text : ui.statuses)
            EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
        for (const std::string& text : ui.messages)
            EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
    }
};

} // namespace

TEST_F(FtpUpload, SendsABackgroundPairReplacingTheRemoteFile) {
    const std::string raw = bytesOf(414725, 1), pal = bytesOf(768, 2);
    // Upper-case extensions, as a Windows-made pair may have them.
    write(local.path(), "BILD.RAW", raw);
    // Upper-case names; choosing the PAL file also sends the RAW file with the same stem.
    const std::string chosen = write(local.path(), "BILD.PAL", pal);
    // An older, larger remote RAW file exists, so the run deletes it first; the PAL file has
    // nothing to replace and gets no DELE.
    write(remote.path(), "icons/shutdown.raw", bytesOf(500000, 3));

    upload(UploadTarget::Shutdown, chosen);

    EXPECT_TRUE(contentOf(remote.path() + "/icons/shutdown.raw") == raw);
    EXPECT_TRUE(contentOf(remote.path() + "/icons/shutdown.pal") == pal);
    // Each file goes over its own connection, and each connection opens with its own status.
    EXPECT_EQ(ui.statuses, (Lines{
                               "Öffne FTP Verbindung -> DBOX2 IP 127.0.0.1",
                               "Lösche \"/icons/shutdown.raw\"",
                               "Übertrage \"/icons/shutdown.raw\"",
                               "FTP Transfer \"BILD.RAW\" -> \"/icons/shutdown.raw\" erfolgreich",
                               "Öffne FTP Verbindung -> DBOX2 IP 127.0.0.1",
                               "Übertrage \"/icons/shutdown.pal\"",
                               "FTP Transfer \"BILD.PAL\" -> \"/icons/shutdown.pal\" erfolgreich",
                           }));
    EXPECT_TRUE(ui.messages.empty());
    // One busy period spans both transfers and has ended when the run returns.
    EXPECT_EQ(ui.busyEnters, 1);
    EXPECT_FALSE(ui.busy);
    const std::string serverLog = contentOf(log);
    EXPECT_NE(serverLog.find("<- DELE /icons/shutdown.raw"), std::string::npos);
    EXPECT_EQ(serverLog.find("DELE /icons/shutdown.pal"), std::string::npos);
    EXPECT_EQ(serverLog.find(kPassword), std::string::npos);

    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].title, "Hintergrund \"Shutdown\" öffnen");
    // Filter entries are label and pattern pairs separated by '|'.
    EXPECT_EQ(ui.openRequests[0].filter,
              "Shutdown Hintergrund (RAW/PAL)|*.pal;*.raw;|Alle Dateien|*.*");
    EXPECT_EQ(ui.openRequests[0].initialFolder, local.path());
}

TEST_F(FtpUpload, SendsABootLogoAsItIs) {
    const std::string logo = bytesOf(70001, 4);
    const std::string chosen = write(local.path(), "bild_logo-fb.mpg", logo);
    upload(UploadTarget::LogoFb, chosen);
    // The local name does not matter; the file lands as logo-fb in pathBootlogos.
    EXPECT_TRUE(contentOf(remote.path() + "/boot/logo-fb") == logo);
    EXPECT_EQ(ui.status(), "FTP Transfer \"bild_logo-fb.mpg\" -> \"/boot/logo-fb\" erfolgreich");
    EXPECT_EQ(ui.openRequests.at(0).filter,
              "Boot Logo (logo-fb)|*.m1v;*.m2v;*.mpg;*.mpeg;logo-fb;*_logo-fb|Alle Dateien|*.*");
}

TEST_F(FtpUpload, ReportsFailuresInTheStatusLineAndAMessageBox) {
    struct Case {
        std::function<void(ReceiverSettings&)> change;
        std::string status;
        std::string reason;
    };
    // A wrong password fails at the connection and a missing remote folder fails at the transfer;
    // each gives one status and one message.
    const std::vector<Case> cases = {
        {[](ReceiverSettings& s) { s.password = "falsch-" + kPassword; },
         "Fehler: Keine Verbindung zu DBOX2 IP 127.0.0.1 möglich", "Authentication failed.\r\n"},
        {[](ReceiverSettings& s) { s.pathBootlogos = "/nowhere"; },
         "Fehler: FTP Upload von \"logo\" -> \"/nowhere/logo-lcd\" nicht möglich",
         "No such file or directory.\r\n"},
    };
    const std::string chosen = write(local.path(), "logo", bytesOf(1000, 5));
    for (const Case& c : cases) {
        // Restored at the end of the loop, so each case changes only the base settings.
        const ReceiverSettings original = settings;
        c.change(settings);
        ui = FakeInteraction();
        upload(UploadTarget::LogoLcd, chosen);
        EXPECT_EQ(ui.status(), c.status);
        ASSERT_EQ(ui.messages.size(), 1u) << c.status;
        // The message is a title before '|', then the host line, the remote path, a blank line and
        // the server's reason.
        EXPECT_EQ(ui.messages[0], "Tessivo|FTP Upload -> DBOX2 IP 127.0.0.1\r\n" +
                                      settings.pathBootlogos + "/logo-lcd\r\n\r\n" + c.reason);
        EXPECT_FALSE(ui.busy);
        expectNoPasswordShown();
        settings = original;
    }
}

TEST_F(FtpUpload, RefusedConnectionNamesTheSocketError) {
    tessivo::testing::RefusingPort refusing;
    const std::string chosen = write(local.path(), "logo", "x");
    // Nothing accepts on this port, so the connect is refused within the 500 ms wait.
    ui.openAnswers.push_back(chosen);
    RunUploadWith(workspace, ui, UploadTarget::LogoLcd, settings, FtpOptions{refusing.port(), 500});
    EXPECT_EQ(ui.statuses, (Lines{"Öffne FTP Verbindung -> DBOX2 IP 127.0.0.1",
                                  "Fehler: Keine Verbindung zu DBOX2 IP 127.0.0.1 möglich"}));
    EXPECT_EQ(ui.messages, (Lines{"Tessivo|FTP Upload -> DBOX2 IP 127.0.0.1\r\n/boot/logo-lcd\r\n"
                                  "\r\nSocket-Fehler # 10061\r\nVerbindung abgelehnt."}));
}

// Scan needs a RAW and PAL pair. A chosen RAW without its PAL names only the PAL; a name with
// neither file names both, and no connection is tried.
TEST(UploadCommand, IncompletePairIsNamedAndNothingIsSent) {
    TemporaryFolder folder;
    writeFileAtomic(folder.path() + "/bild.raw", std::string("r"));
    const std::vector<std::pair<std::string, Lines>> cases = {
        {folder.path() + "/bild.raw",
         {"Fehler: Datei \"" + folder.path() + "/bild.pal\" nicht gefunden"}},
        {folder.path() + "/other",
         {"Fehler: Datei \"" + folder.path() + "/other.raw\" nicht gefunden",
          "Fehler: Datei \"" + folder.path() + "/other.pal\" nicht gefunden"}},
    };
    for (const auto& [choice, statuses] : cases) {
        Workspace workspace;
        FakeInteraction ui;
        ui.openAnswers.push_back(choice);
        ReceiverSettings settings;
        settings.host = "127.0.0.1"; // never reached: no connection is made
        RunUpload(workspace, ui, UploadTarget::Scan, settings);
        EXPECT_EQ(ui.statuses, statuses);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST(UploadCommand, DialogFolderFollowsTheTemplateAndCancelDoesNothing) {
    Workspace workspace;
    workspace.programFolder = "/opt/tessivo";
    FakeInteraction ui;
    // Runs with no queued answer and, like the empty answer below, produces no status.
    RunUpload(workspace, ui, UploadTarget::Radiomode, ReceiverSettings());
    workspace.templatePath = "/home/u/bilder/foto.jpg";
    // An empty answer means the dialog was cancelled.
    ui.openAnswers.push_back(std::string());
    RunUpload(workspace, ui, UploadTarget::LogoLcd, ReceiverSettings());
    workspace.templatePath.clear();
    RunUpload(workspace, ui, UploadTarget::Scan, ReceiverSettings());

    ASSERT_EQ(ui.openRequests.size(), 3u);
    EXPECT_EQ(ui.openRequests[0].initialFolder, "/opt/tessivo");
    EXPECT_EQ(ui.openRequests[0].title, "Hintergrund \"Radiomode\" öffnen");
    EXPECT_EQ(ui.openRequests[1].initialFolder, "/home/u/bilder");
    EXPECT_EQ(ui.openRequests[1].filter,
              "Boot Logo (logo-lcd)|logo-lcd;*_logo-lcd|Alle Dateien|*.*");
    // The third request still starts in the template's folder after templatePath was cleared.
    EXPECT_EQ(ui.openRequests[2].initialFolder, "/home/u/bilder");
    for (const FileDialogRequest& request : ui.openRequests)
        EXPECT_EQ(request.fileName, "");
    EXPECT_TRUE(ui.statuses.empty());
    // Each run enters and leaves the busy state once, even when cancelled.
    EXPECT_EQ(ui.busyEnters, 3);
    EXPECT_EQ(ui.busyLeaves, 3);
}

TEST(UploadCommand, ButtonPicksTheItemOfTheMode) {
    // Modes 0 to 4 select a target in this order; modes 5 to 8 have none.
    const std::optional<UploadTarget> expected[] = {
        UploadTarget::Shutdown, UploadTarget::Radiomode,
        UploadTarget::Scan,     UploadTarget::LogoLcd,
        UploadTarget::LogoFb,   std::nullopt,
        std::nullopt,           std::nullopt,
        std::nullopt,
    };
    for (int mode = 0; mode < 9; ++mode)
        EXPECT_EQ(UploadTargetForMode(mode), expected[mode]) << mode;
}

// Scripted receivers for the paths a real server does not take on request.
TEST(UploadCommand, FailedStoreClosesTheSessionAndDroppedLinesLeaveBusyState) {
    TemporaryFolder folder;
    const std::string logo = folder.path() + "/logo";
    writeFileAtomic(logo, std::string("logo"));
    ReceiverSettings settings;
    settings.host = "127.0.0.1";

    // SIZE gets 550, PORT gets 200 and STOR gets 553; the failed store must still end with QUIT.
    ScriptedFtpServer refusing([&](Conversation& c) {
        tessivo::testing::AnswerLogin(c);
        c.hear();
        c.say("550 not found");
        c.hear();
        c.say("200 port ok");
        c.hear();
        c.say("553 read-only file system");
        c.hear();
    });
    FakeInteraction ui;
    UploadFile(ui, settings, logo, "/boot/logo-lcd", FtpOptions{refusing.port(), 2000});
    EXPECT_EQ(ui.status(), "Fehler: FTP Upload von \"logo\" -> \"/boot/logo-lcd\" nicht möglich");
    EXPECT_EQ(ui.messages.size(), 1u);
    const Lines heard = refusing.heard();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "QUIT");

    // Hangs up after the first command that follows the login. The error reaches the caller as an
    // exception, yet the busy state is still left.
    ScriptedFtpServer dropping([&](Conversation& c) {
        tessivo::testing::AnswerLogin(c);
        c.hear();
        c.hangUp();
    });
    Workspace workspace;
    FakeInteraction dropped;
    dropped.openAnswers.push_back(logo);
    try {
        RunUploadWith(workspace, dropped, UploadTarget::LogoLcd, settings,
                      FtpOptions{dropping.port(), 2000});
        ADD_FAILURE() << "a dropped connection went unnoticed";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Die Verbindung wurde erfolgreich geschlossen.");
    }
    EXPECT_EQ(dropped.busyEnters, 1);
    EXPECT_FALSE(dropped.busy);
}
