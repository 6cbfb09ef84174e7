/*
 * Tests the INI parser and writer, password scrambling, saving and loading of receiver settings,
 * the choice of the settings file's location, and address-field normalisation. The IniFile cases
 * check case-insensitive lookup, first-wins rules, in-place edits that keep unknown lines and line
 * endings, and quoting of values that would not survive otherwise. The settings tests each run in
 * a fresh temporary folder that SetUp makes and TearDown removes.
 */
#include "imaging/error.h"
#include "imaging/file_io.h"
#include "support/default_settings.h"
#include "transfer/ini_file.h"
#include "transfer/scramble_password.h"
#include "transfer/settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

namespace tessivo {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessivo-settings-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the buffer must
        // be writable and end with exactly those six characters.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ + "/tessivo.ini";
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string text() const {
        const Bytes data = readFile(file_);
        return std::string(data.begin(), data.end());
    }
    std::string folder_, file_;
};

TEST(IniFile, MatchesNamesWithoutCaseAndUnquotesValues) {
    const IniFile ini("[App]\r\n"
                      "  mainform_windowstate = maximized  \r\n"
                      "[FTP]\r\n"
                      "a=\" x \"\r\n"
                      "b='y'\r\n"
                      "c=1;2#3\r\n"
                      "c=second\r\n"
                      "[ftp]\r\n"
                      "d=hidden\r\n");
    EXPECT_EQ(ini.value("APP", "MAINFORM_WindowState"), "maximized");
    EXPECT_EQ(ini.value("ftp", "A"), " x ");
    EXPECT_EQ(ini.value("FTP", "b"), "y");
    EXPECT_EQ(ini.value("FTP", "c"), "1;2#3"); // comment signs are part of a value; first key wins
    EXPECT_EQ(ini.value("FTP", "d"), std::nullopt); // only the first of two equal sections counts
    EXPECT_EQ(ini.value("Other", "a"), std::nullopt);
}

TEST(IniFile, WritesInPlaceAndKeepsWhatItDoesNotKnow) {
    IniFile ini("; kept comment\n"
                "[ftp]\n"
                "dbox2_user = old\n"
                "Extra=keep me\n"
                "\n"
                "[Other]\n"
                "x=1\n");
    ini.setValue("FTP", "DBOX2_User", "new");
    ini.setValue("FTP", "DBOX2_IP", "1.2.3.4");
    ini.setValue("APP", "MAINFORM_WindowState", "normal");
    ini.setValue("Other", "quoted", " padded");
    ini.setValue("Other", "q2", "\"both\"");
    // Existing keys are rewritten in place, keeping the stored name's case and dropping blanks
    // around '='. New keys go after the last key of the first matching section, before its blank
    // line, and a missing section is appended at the end. Values with edge blanks or quotes get
    // one more pair of double quotes, which reading strips again.
    EXPECT_EQ(ini.text(), "; kept comment\n"
                          "[ftp]\n"
                          "dbox2_user=new\n"
                          "Extra=keep me\n"
                          "DBOX2_IP=1.2.3.4\n"
                          "\n"
                          "[Other]\n"
                          "x=1\n"
                          "quoted=\" padded\"\n"
                          "q2=\"\"both\"\"\n"
                          "[APP]\n"
                          "MAINFORM_WindowState=normal\n");
    // A line break in a value is refused with Error.
    EXPECT_THROW(ini.setValue("FTP", "DBOX2_User", "two\nlines"), Error);
}

TEST(IniFile, KeepsWindowsLineEnds) {
    IniFile ini("[FTP]\r\nDBOX2_User=a\r\n");
    ini.setValue("FTP", "DBOX2_User", "b");
    EXPECT_EQ(ini.text(), "[FTP]\r\nDBOX2_User=b\r\n");
}

// Every character that can be typed, at every position a typed password can
// have, survives scrambling, the file text and unscrambling; some of these
// scramble to a leading or trailing blank or quote, or to ";" and "#".
TEST(IniFile, EveryTypedPasswordSurvivesTheFile) {
    for (int length = 1; length <= 30; ++length)
        for (int c = 0x20; c <= 0xFF; ++c) {
            // Characters 0x7F to 0x9F are skipped. Every other byte from space to 0xFF is placed
            // at both ends of a password of each length from 1 to 30.
            if (c >= 0x7F && c < 0xA0)
                continue;
            std::string password(static_cast<std::size_t>(length), 'a');
            password.back() = static_cast<char>(c);
            password.front() = static_cast<char>(c);
            IniFile written;
            written.setValue("FTP", "DBOX2_Password", ScramblePassword(password));
            const IniFile read(written.text());
            // ScramblePassword is its own inverse, so applying it to the value read back must
            // restore the password.
            ASSERT_EQ(ScramblePassword(read.value("FTP", "DBOX2_Password").value()), password)
                << "length " << length << ", character " << c;
        }
}

TEST(ScramblePassword, ChangesEveryPositionAndRestores) {
    const std::string password = "Abc123xyz789QRS";
    const std::string scrambled = ScramblePassword(password);
    ASSERT_EQ(scrambled.size(), password.size());
    for (std::size_t i = 0; i < password.size(); ++i)
        EXPECT_NE(scrambled[i], password[i]);
    EXPECT_EQ(ScramblePassword(scrambled), password);
    // The default password and its scrambled form, as stored in the default settings text.
    EXPECT_EQ(ScramblePassword("kelp4"), "jgot1");
}

TEST_F(SettingsFileTest, FirstSaveWritesBothSectionsInOrderOwnerOnly) {
    // Without a file, loading yields the defaults.
    ASSERT_EQ(LoadSettings(file_).password, "kelp4"); // no file: defaults
    SaveSettings(file_, "normal", ReceiverSettings());
    EXPECT_EQ(text(), kDefaultSettingsText);
    struct stat st {};
    ASSERT_EQ(::stat(file_.c_str(), &st), 0);
    // The file is created readable and writable by its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsFileTest, RoundTripKeepsValuesAndUnknownKeys) {
    writeFileAtomic(file_, std::string("[ftp]\nDBOX2_USER=x\nMine=1\n[Tools]\nEditor=vi\n"));
    ReceiverSettings s;
    s.host = "127.0.0.2";
    s.user = "";
    s.password = "!pass word#"; // scrambles to a leading blank
    s.pathScan = "/tmp/scan/";
    SaveSettings(file_, "maximized", s);

    const ReceiverSettings back = LoadSettings(file_);
    EXPECT_EQ(back.host, "127.0.0.2");
    EXPECT_EQ(back.user, "");
    EXPECT_EQ(back.password, s.password);
    EXPECT_EQ(back.pathScan, "/tmp/scan/");
    // The window state is read separately from the receiver settings.
    EXPECT_EQ(ReadWindowState(file_), "maximized");
    const std::string t = text();
    // Keys and sections the settings do not know survive a save.
    EXPECT_NE(t.find("Mine=1\n"), std::string::npos);
    EXPECT_NE(t.find("[Tools]\nEditor=vi\n"), std::string::npos);

    // A cleared password comes back as the default one.
    s.password.clear();
    SaveSettings(file_, "normal", s);
    EXPECT_EQ(LoadSettings(file_).password, "kelp4");
}

TEST_F(SettingsFileTest, UnwritableFileGivesTheMessage) {
    writeFileAtomic(file_, std::string("x"));
    const std::string blocked = file_ + "/tessivo.ini"; // below a file: no folder can be made
    try {
        SaveSettings(blocked, "normal", ReceiverSettings());
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "In " + blocked + " kann nicht geschrieben werden");
    }
}

TEST_F(SettingsFileTest, SavingCreatesMissingFolders) {
    const std::string nested = folder_ + "/a/b/tessivo.ini";
    SaveSettings(nested, "normal", ReceiverSettings());
    EXPECT_TRUE(fileExists(nested));
}

// Sets an environment variable for one scope.
class ScopedEnv {
  public:
    // Keeps any earlier value so the destructor can restore it, or remove the variable when there
    // was none. name_ keeps only the pointer, so name must outlive the object.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(SettingsFileTest, LocationPrefersTheProgramFolder) {
    ScopedEnv home("HOME", folder_ + "/home");
    {
        ScopedEnv config("XDG_CONFIG_HOME", folder_ + "/config");
        // An absolute XDG_CONFIG_HOME is used, with tessivo/tessivo.ini appended, while the
        // program folder holds no settings file.
        EXPECT_EQ(SettingsFile(folder_), folder_ + "/config/tessivo/tessivo.ini");
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", "relative"); // not absolute: ignored
        // Without a usable XDG_CONFIG_HOME the file goes below HOME/.config.
        EXPECT_EQ(SettingsFile(folder_), folder_ + "/home/.config/tessivo/tessivo.ini");
    }
    // Once a tessivo.ini exists in the program folder, even an empty one, it wins over both.
    writeFileAtomic(file_, std::string());
    EXPECT_EQ(SettingsFile(folder_), file_);
}

TEST(AddressFieldText, FollowsTheAddressRule) {
    // 300 becomes 44 and -1 becomes 255, as if wrapped to one byte. An octet containing letters
    // becomes 0, and so does the eleven-digit number. Missing octets are filled with 0, and text
    // without dots or digits gives 0.0.0.0.
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.0.23", "192.168.0.23"},
        {"10.0.0.300", "10.0.0.44"},
        {"abc.def.ghi.jkl", "0.0.0.0"},
        {"letters", "0.0.0.0"},
        {"", "0.0.0.0"},
        {"10.1", "10.1.0.0"},
        {"-1.256.1x.7", "255.0.0.7"},
        {"99999999999.1.2.3", "0.1.2.3"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(AddressFieldText(in), out) << in;
}

} // namespace
} // namespace tessivo
