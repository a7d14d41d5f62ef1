/*
 * Checks the path of a message through TLogger::Log: the type mask decides whether it passes, the
 * line gets a time, a type column and an upper-cased source, and it goes to the application's log
 * file and to standard output. The tests read the file's bytes back or capture the output and
 * compare whole lines after removing the time. Modes, source memory and the current log file are
 * static state shared by the tests, so the fixture sets them anew each time. TLogFile is also
 * tested directly, for dumping and for files that cannot be written.
 */
#include <gtest/gtest.h>

#include "app/ModuleInit.h"
#include "core/TLogFile.h"
#include "core/TLogger.h"
#include "platform/os/OsFiles.h"
#include "support/LogLines.h"

namespace {

// Splits CRLF-terminated bytes into lines; a missing final CRLF is a fault.
std::vector<std::string> CrlfLines(const std::string& bytes) {
    bool ok = true;
    auto lines = testlog::SplitLines(bytes, "\r\n", &ok);
    EXPECT_TRUE(ok) << "line without CRLF: " << bytes;
    return lines;
}

// "[hh:mm:ss] " is checked and removed so the rest compares exactly.
std::string WithoutTime(const std::string& line) {
    EXPECT_TRUE(testlog::HasTimePrefix(line)) << line;
    // The prefix is 11 characters long. The failed expectation above does not stop the test, and
    // substr(11) would throw on a shorter line, so such a line is returned whole.
    return line.size() >= 11 ? line.substr(11) : line;
}

class LoggerTest : public ::testing::Test {
protected:
    // Also called by hand to start over within a test. Creating the log empties a file left by an
    // earlier run, and its last argument 1 makes lines reach the disk as they are logged. Without
    // ResetMemory, a source remembered from the previous test could be blanked in the first line.
    void SetUp() override {
        InitializeModules();
        file = "logger_test.txt";
        TLogFile::AppLogFile() = TLogFile::Create("App Log v1.0", file, 1);
        TLogger::setLogMode(LOG_ALL);
        TLogger::setPrintMode(LOG_ALL);
        TLogger::ResetMemory();
    }
    std::vector<std::string> FileLines() {
        std::string bytes;
        EXPECT_TRUE(os::ReadWholeFile(file, bytes));
        return CrlfLines(bytes);
    }
    std::string file;
};

TEST(LoggerTypeText, Columns) {
    struct TCase {
        int types;
        const char* text;
    };
    // The column is always eight characters, padded or cut: "LOAD INFO" becomes "LOAD INF". Of
    // error, warning and info only the gravest is named, while DBG stands beside a warning. Bits
    // without a name leave blanks.
    const TCase cases[] = {
        {LOG_DBG, "DBG     "},
        {LOG_LOAD | LOG_INFO, "LOAD INF"},
        {LOG_ERR | LOG_WRN, "ERR     "},
        {LOG_WRN | LOG_INFO, "WRN     "},
        {LOG_DBG | LOG_WRN, "DBG WRN "},
        {LOG_SAVE, "SAVE    "},
        {32, "        "},
        {0, "        "},
        {LOG_ALL, "LOAD GAM"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TLogger::TypeText(c.types), c.text) << c.types;
}

TEST_F(LoggerTest, FileHasHeaderAndExactLines) {
    TLogger::Log("GraphicsManager.InitGraphics()", "Initializing graphics.", LOG_DBG);
    TLogger::Log("GraphicsManager.InitGraphics()", "Second.", LOG_DBG);
    TLogger::Log("GraphicsManager.InitGraphics()", "Failed.", LOG_ERR);
    TLogger::Log("Other", "Äpfel und Größe", LOG_DBG);
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "App Log v1.0");
    EXPECT_EQ(WithoutTime(lines[1]), "DBG      | GRAPHICSMANAGER.INITGRAPHICS(): Initializing graphics.");
    // A source repeated from the line before is replaced by as many spaces as it has characters,
    // here 30, so the messages stay aligned.
    EXPECT_EQ(WithoutTime(lines[2]), "DBG      | " + std::string(30, ' ') + ": Second.");
    // The error spells its source out again although the line before had the same one.
    EXPECT_EQ(WithoutTime(lines[3]), "ERR      | GRAPHICSMANAGER.INITGRAPHICS(): Failed.");
    // One byte per character in the file, no umlaut replacement.
    EXPECT_EQ(WithoutTime(lines[4]), "DBG      | OTHER: \xC4pfel und Gr\xF6\xDF"
                                     "e");
}

TEST_F(LoggerTest, SourceMemoryPerOutput) {
    TLogger::Log("A", "1", LOG_DBG);
    TLogger::Log("B", "2", LOG_DBG);
    TLogger::Log("A", "3", LOG_DBG);
    TLogger::Log("A", "4", LOG_DBG);
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(WithoutTime(lines[1]), "DBG      | A: 1");
    EXPECT_EQ(WithoutTime(lines[2]), "DBG      | B: 2");
    // Only the latest source is remembered, so A is written out again after B and blanked on the
    // next line.
    EXPECT_EQ(WithoutTime(lines[3]), "DBG      | A: 3");
    EXPECT_EQ(WithoutTime(lines[4]), "DBG      |  : 4");
}

TEST_F(LoggerTest, StandardOutputReplacesUmlautsOnly) {
    ::testing::internal::CaptureStdout();
    // Typographic quotes become plain ones as well, and the line ends in a bare LF, not the file's
    // CRLF.
    TLogger::Log("src", "Größe ä „x“", LOG_INFO);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(WithoutTime(out), "INFO     | SRC: Groesse ae \"x\"\n");
    // The source is upper-cased in both outputs and keeps its umlauts.
    ::testing::internal::CaptureStdout();
    TLogger::Log("Größe.Run()", "x", LOG_INFO);
    EXPECT_EQ(WithoutTime(::testing::internal::GetCapturedStdout()), "INFO     | GRÖßE.RUN(): x\n");
}

TEST_F(LoggerTest, MasksAndExactness) {
    struct TCase {
        int logMode;
        int types;
        int exact;
        bool written;
    };
    // Without exact, one bit shared with the mode is enough, so type 0 never passes. With exact,
    // all bits of the type must be in the mode: 0 meets that trivially, while ERR with DBG fails
    // against ERR alone.
    const TCase cases[] = {
        {LOG_ALL, 0, 0, false},
        {LOG_ALL, 0, 1, true},
        {LOG_ERR, LOG_ERR | LOG_DBG, 0, true},
        {LOG_ERR, LOG_ERR | LOG_DBG, 1, false},
        {LOG_ALL & ~LOG_DBG, LOG_DBG, 0, false},
        {LOG_ALL, 32, 0, true},
    };
    for (const auto& c : cases) {
        SetUp();
        TLogger::setLogMode(c.logMode);
        TLogger::setPrintMode(0);
        TLogger::Log("S", "m", c.types, c.exact);
        const auto lines = FileLines();
        // A written line brings the header with it, making two; a filtered one leaves the file
        // empty, because the header waits for the first line.
        EXPECT_EQ(lines.size(), c.written ? 2u : 0u) << c.logMode << " " << c.types << " " << c.exact;
    }
}

TEST_F(LoggerTest, FilteredLineDoesNotTouchSourceMemory) {
    TLogger::Log("A", "1", LOG_DBG);
    TLogger::changeLogMode(LOG_INFO, 0);
    TLogger::changePrintMode(LOG_INFO, 0);
    TLogger::Log("B", "hidden", LOG_INFO);
    TLogger::changeLogMode(LOG_INFO, 1);
    TLogger::Log("A", "2", LOG_DBG);
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    // Had the hidden line from B been remembered, A would be spelled out here.
    EXPECT_EQ(WithoutTime(lines[2]), "DBG      |  : 2");
    EXPECT_EQ(TLogger::getLogMode(), LOG_ALL);
    EXPECT_EQ(TLogger::getPrintMode(), LOG_ALL & ~LOG_INFO);
}

TEST_F(LoggerTest, LinesAreAppendedToWhatIsOnDisk) {
    TLogger::Log("A", "1", LOG_DBG);
    // Something else appends; the next line goes after it, the header is not repeated.
    ASSERT_TRUE(os::WriteIntoFile(file, "extra\r\n", true));
    TLogger::Log("B", "2", LOG_DBG);
    const auto lines = FileLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "extra");
}

TEST_F(LoggerTest, DumpRewritesFromMemory) {
    // With 0 as the last argument the lines stay in memory and the file remains empty until
    // DumpLogs. AddLog's second argument chooses whether a line gets the time prefix.
    auto quiet = TLogFile::Create("Quiet Log", "quiet.txt", 0);
    quiet->AddLog("one", 0);
    quiet->AddLog("two", 1);
    std::string bytes;
    ASSERT_TRUE(os::ReadWholeFile("quiet.txt", bytes));
    EXPECT_EQ(bytes, "");
    // Dump only this file; the others of the program are left as they are.
    const auto saved = TLogFile::AllLogFiles();
    TLogFile::AllLogFiles() = {quiet};
    TLogFile::DumpLogs();
    TLogFile::AllLogFiles() = saved;
    ASSERT_TRUE(os::ReadWholeFile("quiet.txt", bytes));
    const auto lines = CrlfLines(bytes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Quiet Log");
    EXPECT_EQ(lines[1], "one");
    EXPECT_EQ(WithoutTime(lines[2]), "two");
}

TEST_F(LoggerTest, ModuleStartUpCreatesTheEmptyAppLog) {
    // Nothing in this program logs to it (the fixture redirects), so start-up left it empty.
    EXPECT_EQ(os::FileType("log.app.txt"), os::FILETYPE_FILE);
    EXPECT_EQ(os::FileSize("log.app.txt"), 0);
}

// Created at start, then out of room (a full disk, a file-size limit): the
// program is told once on standard error and goes on; the lines are kept.
TEST_F(LoggerTest, ALogThatCannotBeWrittenAnyMoreIsOneWarning) {
    if (os::FileType("/dev/full") == os::FILETYPE_NONE)
        GTEST_SKIP() << "no /dev/full";
    // On Linux /dev/full can be opened, but writes to it fail with "No space left on device".
    auto full = TLogFile::Create("App Log v1.0", "/dev/full", 1);
    TLogFile::AppLogFile() = full;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 5; ++i)
        TLogger::Log("Test", "line " + std::to_string(i), LOG_INFO);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err,
              "Warning: the log file /dev/full cannot be written any more (No space left on device); the "
              "game goes on without it.\n");
    // The title is not among the Strings; these are the five messages.
    EXPECT_EQ(full->Strings.size(), 5u);
}

TEST(LoggerDeathTest, UncreatableLogFileIsFatal) {
    // The block runs in a child process, so its exit does not end the test program. A directory
    // holding the log's name is what makes the file impossible to create.
    EXPECT_EXIT(
        {
            os::CreateDir("a_directory_log");
            auto f = TLogFile::Create("T", "a_directory_log", 1);
            f->AddLog("x", 0);
        },
        ::testing::ExitedWithCode(1), "Cannot create logfile: a_directory_log");
}

} // namespace
