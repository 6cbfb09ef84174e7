/*
 * Runs RunTool against small shell scripts written into a temporary folder and checks the outcome
 * it reports, cancellation through the interaction's event pump, how arguments reach the tool, and
 * the error raised when a program cannot start. The fixture's script() writes a body under a shell
 * shebang and returns its path. Each test passes the same FakeInteraction to RunTool; its onPump
 * hook lets a test set cancel while RunTool waits.
 */
#include "formats/tool_process.h"
#include "imaging/error.h"
#include "imaging/file_io.h"
#include "support/fake_interaction.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

using namespace tessivo;
using namespace std::chrono_literals;

namespace {

class ToolProcess : public ::testing::Test {
  protected:
    TemporaryFolder folder;
    tessivo::testing::FakeInteraction ui;

    // Every call writes the same path, so a later call replaces the earlier tool; mode 0755 makes
    // the file executable.
    std::string script(const std::string& body) {
        const std::string path = folder.path() + "/tool.sh";
        writeFileAtomic(path, "#!/bin/sh\n" + body + "\n");
        ::chmod(path.c_str(), 0755);
        return path;
    }
};

} // namespace

TEST_F(ToolProcess, ReportsHowTheToolEnded) {
    const struct {
        const char* body;
        ToolOutcome outcome;
    } cases[] = {
        {"exit 0", ToolOutcome::Succeeded},
        {"exit 3", ToolOutcome::Failed},
        {"kill -9 $$", ToolOutcome::Failed},
        {"exec sleep 30", ToolOutcome::TimedOut},
    };
    // Each case gets a 300 ms limit. "kill -9 $$" ends the shell by a signal, which counts as
    // Failed. "exec sleep 30" replaces the shell, so the same process outlives the limit.
    for (const auto& c : cases)
        EXPECT_EQ(RunTool(script(c.body), {}, 300ms, ui), c.outcome) << c.body;
}

TEST_F(ToolProcess, CancelKillsTheToolWhileEventsArePumped) {
    const std::string pidFile = folder.path() + "/pid";
    // cancel turns true only once the pid file has content, so the cancel arrives while the tool
    // is known to be running.
    ui.onPump = [&](int) { ui.cancel = fileSizeOf(pidFile) > 0; };
    // The pid goes to a .tmp file first and is then renamed, so the pump never sees a half-written
    // number.
    const std::string body = "echo $$ > '" + pidFile + ".tmp'; mv '" + pidFile + ".tmp' '" +
                             pidFile + "'; exec sleep 60";
    EXPECT_EQ(RunTool(script(body), {}, 120s, ui), ToolOutcome::Cancelled);
    const Bytes pid = readFile(pidFile);
    // Signal 0 only probes the pid; -1 means no such process can be signalled any more.
    EXPECT_EQ(::kill(std::stoi(std::string(pid.begin(), pid.end())), 0), -1) << "still running";
}

TEST_F(ToolProcess, ArgumentsReachTheToolVerbatim) {
    const std::string out = folder.path() + "/out.txt";
    // The first argument names the output file; the rest hold a space, quotes, shell
    // metacharacters and an empty string, which must each arrive as one unexpanded argument.
    const std::vector<std::string> arguments = {out, "a b", "\"quoted\"", "$HOME;rm -rf x", ""};
    // The closing read writes "stdin" only if standard input delivers a line; the expected text
    // has no such line.
    const std::string tool = script("out=$1; shift; for a in \"$@\"; do echo \"[$a]\" >> \"$out\"; "
                                    "done; if read line; then echo stdin >> \"$out\"; fi");
    ASSERT_EQ(RunTool(tool, arguments, 5s, ui), ToolOutcome::Succeeded);
    const Bytes text = readFile(out);
    EXPECT_EQ(std::string(text.begin(), text.end()), "[a b]\n[\"quoted\"]\n[$HOME;rm -rf x]\n[]\n");
}

TEST_F(ToolProcess, ProgramThatCannotStartRaisesTheSystemError) {
    // One absolute path that does not exist and one bare name that the search path does not hold.
    for (const std::string& program :
         {folder.path() + "/missing", std::string("no-such-tool-xyz")}) {
        try {
            RunTool(program, {}, 1s, ui);
            ADD_FAILURE() << program;
        } catch (const Error& e) {
            // rfind with position 0 returning 0 means the message starts with this text.
            EXPECT_EQ(std::string(e.what()).rfind("Systemfehler.  Code: 2.\r\n", 0), 0u)
                << e.what();
        }
    }
}
