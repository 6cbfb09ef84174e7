/*
 * Checks the settings dialog and the About box built by WindowTest::start(), plus the conversion
 * of Windows-style file filters into Qt name filters. The dialog tests cover the defaults on first
 * start, values read back from a stored tessivo.ini, the password round trip across exit and
 * start, and the input limits of the user and password fields. The filter test needs no window and
 * runs as a plain test.
 */
#include "app/qt/file_filters.h"
#include "support/default_settings.h"
#include "transfer/scramble_password.h"
#include "window_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace tessivo::testing {
namespace {

// On first start, with no tessivo.ini, the fields show the defaults, and closing the main window
// writes exactly kDefaultSettingsText.
TEST_F(WindowTest, FirstStartShowsDefaultsAndExitWritesThem) {
    start();
    EXPECT_EQ(form2->windowTitle(), "FTP Einstellungen");
    EXPECT_EQ(form2->JvIPAddress1->text(), "192.168.0.23");
    EXPECT_EQ(form2->Edit1->text(), "root");
    EXPECT_EQ(form2->Edit2->text(), "kelp4");
    EXPECT_EQ(form2->Edit2->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form2->Edit3->text(), "/var/tuxbox/neutrino/icons");
    EXPECT_EQ(form2->Edit4->text(), "/var/tuxbox/neutrino/icons");
    EXPECT_EQ(form2->Edit5->text(), "/var/tuxbox/neutrino/icons");
    EXPECT_EQ(form2->Edit6->text(), "/var/tuxbox/boot");
    ASSERT_TRUE(form->close());
    EXPECT_EQ(settingsText(), kDefaultSettingsText);
}

TEST_F(WindowTest, StoredSettingsComeBackIntoTheFields) {
    // Each pair is a stored address and what the field shows. An octet above 255 comes back as its
    // value modulo 256, so 300 becomes 44, and text that is not an address becomes 0.0.0.0.
    const std::pair<const char*, const char*> addresses[] = {{"10.0.0.300", "10.0.0.44"},
                                                             {"abc", "0.0.0.0"}};
    for (const auto& [stored, shown] : addresses) {
        // Keys in the [ftp] section are given in mixed case with CRLF line ends, and they are
        // still read.
        writeSettings(std::string("[ftp]\r\ndbox2_ip=") + stored +
                      "\r\nDBOX2_User=\r\nDBOX2_Password=\r\nDBOX2_Path_Scan=/x/\r\n");
        start();
        EXPECT_EQ(form2->JvIPAddress1->text(), shown);
        EXPECT_EQ(form2->Edit1->text(), "");
        EXPECT_EQ(form2->Edit2->text(), "kelp4"); // an empty password is the default one
        EXPECT_EQ(form2->Edit5->text(), "/x/");
        EXPECT_EQ(form2->Edit6->text(), "/var/tuxbox/boot"); // missing key: default
        TearDown();
    }
    // A typed password survives exit and the next start.
    start();
    form2->Edit2->setText("Geheim 123");
    ASSERT_TRUE(form->close());
    // The typed password is not found in the file as plain text, yet it comes back unchanged after
    // the next start.
    EXPECT_EQ(settingsText().find("Geheim"), std::string::npos);
    TearDown();
    start();
    EXPECT_EQ(form2->Edit2->text(), "Geheim 123");
}

TEST_F(WindowTest, UserAndPasswordTakeThirtyTypedCharacters) {
    start();
    for (QLineEdit* edit : {form2->Edit1, form2->Edit2}) {
        edit->clear();
        QTest::keyClicks(edit, QString(35, 'x'));
        // Typing 35 characters leaves 30 in each field.
        EXPECT_EQ(edit->text().size(), 30);
    }
    // A longer stored value is shown whole and can be shortened, not lengthened.
    ReceiverSettings s;
    s.user = std::string(40, 'u');
    form2->setSettings(s);
    // A 40-character stored user is shown whole. Typing at the end adds nothing, while Backspace
    // removes one character.
    QTest::keyClick(form2->Edit1, Qt::Key_End);
    QTest::keyClicks(form2->Edit1, "v");
    EXPECT_EQ(form2->Edit1->text().size(), 40);
    QTest::keyClick(form2->Edit1, Qt::Key_Backspace);
    EXPECT_EQ(form2->Edit1->text().size(), 39);
    // The password takes only characters the 8-bit character set has.
    form2->Edit2->clear();
    for (const char* typed : {"ä", "€", "b"})
        form2->Edit2->insert(QString::fromUtf8(typed));
    EXPECT_EQ(form2->Edit2->text(), QString::fromUtf8("äb"));
    // settings() gives the password as one byte per character. The field dropped the €, and ä is
    // the single byte shown here.
    EXPECT_EQ(form2->settings().password, "\xE4"
                                          "b");
}

TEST_F(WindowTest, AboutBoxShowsNameVersionAndText) {
    start();
    EXPECT_EQ(about->windowTitle(), QString::fromUtf8("Über Tessivo V1.0"));
    EXPECT_EQ(about->ProductName->text(), "Tessivo");
    EXPECT_EQ(about->Version->text(), "V1.0");
    EXPECT_EQ(about->Copyright->text(), form->Label3->text());
    EXPECT_TRUE(about->Comments->text().startsWith("Dieses Programm dient zur Erzeugung"));
    EXPECT_FALSE(about->ProgramIcon->pixmap().isNull());
}

TEST(FileFilters, WindowsFiltersBecomeQtNameFilters) {
    // Each filter is a name followed by its patterns, separated by "|". The ";" between patterns
    // becomes a space inside the added parentheses, a trailing ";" adds nothing, "*.*" becomes
    // "*", and an empty filter gives an empty list.
    const std::pair<const char*, QStringList> cases[] = {
        {"Bitmap (*.bmp)|*.bmp;", {"Bitmap (*.bmp) (*.bmp)"}},
        {"Shutdown Hintergrund (RAW/PAL)|*.pal;*.raw;|Alle Dateien|*.*",
         {"Shutdown Hintergrund (RAW/PAL) (*.pal *.raw)", "Alle Dateien (*)"}},
        {"Boot Logo (logo-lcd)|logo-lcd;*_logo-lcd|Alle Dateien|*.*",
         {"Boot Logo (logo-lcd) (logo-lcd *_logo-lcd)", "Alle Dateien (*)"}},
        {"", {}},
    };
    for (const auto& [windows, qt] : cases)
        EXPECT_EQ(NameFiltersFromWindowsFilter(windows), qt) << windows;
}

} // namespace
} // namespace tessivo::testing
