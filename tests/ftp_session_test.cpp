/*
 * Tests FtpSession against ScriptedFtpServer, whose replies each test writes as a Conversation
 * script. In a script, hear() takes the next command the client sent, say() and sendRaw() answer
 * it, and receiveData() reads a data connection. Afterwards heard() lists the received commands in
 * order, so tests compare whole command sequences. sessionFor builds a session with a short reply
 * wait and a fixed user, and openError turns Open's Error into its text so tables of cases can
 * compare messages. The cases cover the login order, multi-line replies, SIZE parsing, error
 * texts, the data connection and refusal of line breaks in arguments.
 */
#include "imaging/error.h"
#include "imaging/file_io.h"
#include "support/scripted_ftp_server.h"
#include "transfer/ftp_session.h"
#include "transfer/socket_error.h"

#include <cerrno>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace tessivo;
using tessivo::testing::AnswerLogin;
using tessivo::testing::Conversation;
using tessivo::testing::ScriptedFtpServer;
using Lines = std::vector<std::string>;

namespace {

// Bounds how long a session waits for a reply; it is kept short so the timeout cases finish
// quickly.
constexpr int kShortWaitMs = 400;

// User and password are fixed so the heard() lists can be compared exactly. The host may also be a
// name, as "LocalHost" shows.
FtpSession sessionFor(int port, const std::string& host = "127.0.0.1") {
    FtpSession session(FtpOptions{port, kShortWaitMs});
    session.setHost(host);
    session.setUser("root");
    session.setPassword("kelp4");
    return session;
}

// Runs Open against a script and returns the error text ("" when it opened).
std::string openError(FtpSession& session) {
    try {
        session.Open(1000);
        return std::string();
    } catch (const Error& e) {
        return e.what();
    }
}

// The i / 251 term shifts the byte pattern so it does not repeat every 256 bytes; a piece sent
// twice or out of order then changes the received data.
std::string bytesOf(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>(i * 7 + i / 251);
    return data;
}

class FtpSessionFile : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    std::string write(const std::string& name, const std::string& data) {
        const std::string path = folder.path() + "/" + name;
        writeFileAtomic(path, data);
        return path;
    }
};

} // namespace

// 100000 bytes need several pieces on the data connection.
TEST_F(FtpSessionFile, UploadsAFileThroughAWholeSession) {
    const std::string content = bytesOf(100000); // several pieces
    const std::string local = write("bild.raw", content);
    std::string received;
    ScriptedFtpServer server([&](Conversation& c) {
        // A multi-line greeting: the expected lines drop the blank continuation line and lose
        // their reply codes.
        c.sendRaw("220-Welcome\r\n220-second line\r\n  \r\n220 ready\r\n");
        c.hear();
        c.say("331 password please");
        c.hear();
        c.say("230 ok");
        c.hear();
        c.say("200 binary");
        // SYST gets 500, so systemDescription falls back to "Unbekannt"; SIZE then gets 550, so
        // RemoteSize gives -1.
        c.hear();
        c.say("500 unknown command");
        c.hear();
        c.say("550 no such file");
        c.hear();
        c.say("200 port ok");
        c.hear();
        c.say("150 opening");
        received = c.receiveData();
        // Store is expected to finish after these two replies without an error.
        c.say("426 transfer aborted");
        c.say("226 closing data connection");
        c.hear(); // QUIT, then the end of the connection
        c.hear();
    });
    // A host name rather than an address; PORT must still announce the loopback address.
    FtpSession session = sessionFor(server.port(), "LocalHost");
    session.Open(1000);
    EXPECT_EQ(session.greeting().code, 220);
    EXPECT_EQ(session.greeting().lines, (Lines{"Welcome", "second line", "ready"}));
    EXPECT_EQ(session.systemDescription(), "Unbekannt");
    EXPECT_EQ(session.RemoteSize("/var/tuxbox/x.raw"), -1);
    session.Store(local, "/var/tuxbox/x.raw");
    session.Close();
    EXPECT_FALSE(session.connected());

    const Lines heard = server.heard();
    ASSERT_EQ(heard.size(), 8u);
    EXPECT_EQ(heard[0], "USER root");
    EXPECT_EQ(heard[1], "PASS kelp4");
    EXPECT_EQ((Lines{heard[2], heard[3], heard[4]}),
              (Lines{"TYPE I", "SYST", "SIZE /var/tuxbox/x.raw"}));
    // The first four PORT numbers are the address and the last two carry a port that varies, so
    // only the prefix is checked.
    EXPECT_EQ(heard[5].rfind("PORT 127,0,0,1,", 0), 0u) << heard[5];
    EXPECT_EQ(heard[6], "STOR /var/tuxbox/x.raw");
    EXPECT_EQ(heard[7], "QUIT");
    // Compared inside EXPECT_TRUE so a mismatch prints the size, not 100000 bytes.
    EXPECT_TRUE(received == content) << received.size();
}

TEST(FtpSession, SendsNoPasswordWhenTheUserIsEnough) {
    ScriptedFtpServer server([](Conversation& c) {
        AnswerLogin(c);
        c.hear();
    });
    FtpSession session = sessionFor(server.port());
    session.Open(1000);
    EXPECT_EQ(session.systemDescription(), "UNIX Type: L8");
    session.Close();
    // No PASS between USER and TYPE I, because the login answer needed none.
    EXPECT_EQ(server.heard(), (Lines{"USER root", "TYPE I", "SYST", "QUIT"}));
}

TEST(FtpSession, ReadsTheRemoteSizeOnlyFromA213Number) {
    // Only a 213 reply with a clean number counts: "12a4" and an empty argument give -1, "file 77"
    // gives 77, and 99999999999 needs more than 32 bits.
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"550 not found", -1},
        {"213 1234", 1234},
        {"213 12a4", -1},
        {"213 ", -1},
        {"213 file 77", 77},
        {"200 1234", -1},
        {"213 99999999999", 99999999999},
    };
    ScriptedFtpServer server([&](Conversation& c) {
        AnswerLogin(c);
        // One SIZE command per case, answered in table order.
        for (const auto& [reply, size] : cases) {
            c.hear();
            c.say(reply);
        }
        c.hear();
    });
    FtpSession session = sessionFor(server.port());
    session.Open(1000);
    for (const auto& [reply, size] : cases)
        EXPECT_EQ(session.RemoteSize("/f"), size) << reply;
}

TEST(FtpSession, FailedOpenReportsTheReasonAndClosesTheConnection) {
    // 20000 characters on one line, above the session's line length limit.
    const std::string longLine = "220 " + std::string(20000, 'x') + "\r\n";
    const std::vector<std::pair<ScriptedFtpServer::Script, std::string>> cases = {
        {[](Conversation& c) { c.sendRaw("220-Welcome\r\n220-more"); },
         "Die Verbindung wurde erfolgreich geschlossen."},
        {[&](Conversation& c) { c.sendRaw(longLine); }, "Max. Zeilenlänge überschritten."},
        {[](Conversation& c) { c.say("421 too many users"); }, "too many users\r\n"},
        // A server that quotes the password does not get it onto the screen.
        {[](Conversation& c) {
             c.say("220 ready");
             c.hear();
             c.say("331 password");
             c.hear();
             // The 530 reply quotes the user and password. The expected text has the password
             // replaced by stars, and each line of the multi-line reply ends in CRLF.
             c.say("530-Login root/kelp4 incorrect");
             c.say("530 bye");
             c.hear();
         },
         "Login root/***** incorrect\r\nbye\r\n"},
        {[](Conversation& c) {
             c.say("220 ready");
             c.hear();
             c.say("230 in");
             c.hear();
             c.say("504 no binary here");
             c.hear();
         },
         "no binary here\r\n"},
        // A greeting that goes on and on, one line at a time.
        {[](Conversation& c) {
             // 30 lines at 25 ms take about 750 ms while each line arrives well within the 400 ms
             // wait; the expected timeout shows that the wait covers the whole reply.
             for (int i = 0; i < 30; ++i) {
                 c.say("220-still talking");
                 std::this_thread::sleep_for(std::chrono::milliseconds(25));
             }
         },
         "Zeitüberschreitung: Der Server antwortet nicht."},
        // A server that never answers.
        {[](Conversation& c) {
             c.say("220 ready");
             c.hear();
             // Waits for another command without ever answering USER, so Open runs out of time.
             c.hear();
         },
         "Zeitüberschreitung: Der Server antwortet nicht."},
    };
    for (const auto& [script, text] : cases) {
        // A fresh server for each case; after each failure the session must be disconnected.
        ScriptedFtpServer server(script);
        FtpSession session = sessionFor(server.port());
        EXPECT_EQ(openError(session), text);
        EXPECT_FALSE(session.connected()) << text;
    }
}

TEST(FtpSession, ConnectFailuresGiveTheirTexts) {
    // Nothing accepts on this port, so the connect is refused and the numbered socket text is
    // given.
    tessivo::testing::RefusingPort refusing;
    FtpSession refused = sessionFor(refusing.port());
    EXPECT_EQ(openError(refused), "Socket-Fehler # 10061\r\nVerbindung abgelehnt.");

    tessivo::testing::FullListener full;
    FtpSession hanging = sessionFor(full.port());
    try {
        // A listener that never completes the connection lets the 300 ms limit expire.
        hanging.Open(300);
        ADD_FAILURE() << "connected to a full listener";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Zeitüberschreitung der Verbindung.");
    }
    EXPECT_FALSE(hanging.connected());
}

TEST(FtpSession, MapsSystemErrorsOntoNumberedTexts) {
    // Each system error maps to a number and a German text. ENOENT has no mapping, so it keeps its
    // own number and gets an empty text; the EWOULDBLOCK text ends with a space.
    const std::vector<std::pair<int, std::string>> cases = {
        {ECONNREFUSED, "Socket-Fehler # 10061\r\nVerbindung abgelehnt."},
        {ETIMEDOUT, "Socket-Fehler # 10060\r\nZeitüberschreitung bei Verbindung."},
        {EHOSTUNREACH, "Socket-Fehler # 10065\r\nKeine Route zum Host."},
        {ENETUNREACH, "Socket-Fehler # 10051\r\nDas Netzwerk ist nicht erreichbar."},
        {ECONNRESET, "Socket-Fehler # 10054\r\nDie Verbindung wurde von Peer zurückgesetzt."},
        {EWOULDBLOCK, "Socket-Fehler # 10035\r\nDie Operation würde blockieren. "},
        {ENOENT, "Socket-Fehler # 2\r\n"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(SocketErrorText(SocketErrorNumber(error)), text) << error;
}

TEST_F(FtpSessionFile, StoreFailsWhenTheDataConnectionNeverComes) {
    const std::string local = write("logo", "abc");
    // With no reply after 150 and no data connection, the wait ends in the timeout text; a 425
    // reply gives its own text instead.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "Zeitüberschreitung: Der Server hat keine Datenverbindung aufgebaut."},
        {"425 cannot open data connection", "cannot open data connection\r\n"},
    };
    for (const auto& [reply, text] : cases) {
        ScriptedFtpServer server([&](Conversation& c) {
            AnswerLogin(c);
            c.hear();
            c.say("200 port ok");
            c.hear();
            c.say("150 opening");
            if (!reply.empty())
                c.say(reply);
            c.hear();
        });
        FtpSession session = sessionFor(server.port());
        session.Open(1000);
        try {
            session.Store(local, "/boot/logo");
            ADD_FAILURE() << "stored without a data connection";
        } catch (const Error& e) {
            EXPECT_EQ(e.what(), text);
        }
    }
}

TEST_F(FtpSessionFile, TakesTheDataConnectionOnlyFromTheServer) {
    const std::string local = write("logo", "the file");
    std::string stranger, server_;
    ScriptedFtpServer server([&](Conversation& c) {
        AnswerLogin(c);
        c.hear();
        c.say("200 port ok");
        c.hear();
        c.say("150 opening");
        stranger = c.receiveData("127.0.0.2");
        server_ = c.receiveData();
        c.say("226 done");
        c.hear();
    });
    FtpSession session = sessionFor(server.port());
    session.Open(1000);
    session.Store(local, "/boot/logo");
    EXPECT_EQ(stranger, "");
    EXPECT_EQ(server_, "the file");
}

TEST_F(FtpSessionFile, RefusesLineBreaksInArgumentsBeforeSendingThem) {
    const std::string local = write("logo", "abc");
    ScriptedFtpServer server([](Conversation& c) {
        AnswerLogin(c);
        c.hear();
    });
    FtpSession session = sessionFor(server.port());
    session.Open(1000);
    // An argument with CR LF, with LF, or with NUL is refused by a throw. heard() shows that none
    // of these commands reached the server.
    const std::string evil = "/x\r\nDELE /var/important";
    EXPECT_THROW(session.RemoteSize(evil), Error);
    EXPECT_THROW(session.RemoteDelete("/x\nDELE /y"), Error);
    // The length 10 keeps the NUL and the bytes after it; built from the literal alone, the string
    // would end at the NUL.
    EXPECT_THROW(session.Store(local, std::string("/x\0DELE /y", 10)), Error);
    session.Close();
    EXPECT_EQ(server.heard(), (Lines{"USER root", "TYPE I", "SYST", "QUIT"}));

    // A second session to the same server, with a line break in its password; Open fails with a
    // text about the password.
    FtpSession badLogin = sessionFor(server.port());
    badLogin.setPassword("kelp4\r\nDELE /y");
    const std::string text = openError(badLogin);
    EXPECT_EQ(text, "Das Passwort enthält ein unzulässiges Zeichen (Zeilenumbruch oder "
                    "Nullzeichen).");
}

TEST(FtpSession, GuardsItsStateAndTheLocalFile) {
    ScriptedFtpServer server([](Conversation& c) {
        AnswerLogin(c);
        c.hear();
    });
    FtpSession session = sessionFor(server.port());
    try {
        // Any command before Open fails with "Nicht verbunden".
        session.RemoteSize("/f");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Nicht verbunden");
    }
    session.Open(1000);
    try {
        session.Store("/nonexistent/tessivo.raw", "/f");
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Datei /nonexistent/tessivo.raw kann nicht geöffnet "
                                              "werden. ",
                                              0),
                  0u)
            << e.what();
    }
    // A second Open fails and, as connected() and the trailing QUIT show, also ends the session
    // that was open.
    EXPECT_EQ(openError(session), "Verbindung besteht bereits.");
    EXPECT_FALSE(session.connected());
    EXPECT_EQ(server.heard(), (Lines{"USER root", "TYPE I", "SYST", "QUIT"}));
}
