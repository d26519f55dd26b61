/*
 * Tests the step that moves a newly started release onto the program's fixed name, and the
 * command-line check that tells a start by hand-over from a plain start. The rename tests run in
 * their own test folder with their own log. They compare the files left behind with the single log
 * line written.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

#include "core/log.h"
#include "support/log_lines.h"
#include "support/test_folder.h"
#include "update/hand_over.h"

namespace {

// Each test gets its own folder and log through these members, which live as long as the test
// does.
class ProgramName : public ::testing::Test {
protected:
    CTestFolder folder;
    CFreshLog log;
};

TEST_F(ProgramName, TheProgramTakesTheNameTavrinExeAtTheFirstTry)
{
    // A new release under its download name, and a program already so named.
    for (const char* name : {"tmp.exe", "Tavrin.exe"}) {
        SCOPED_TRACE(name);
        WriteWholeFile("Tavrin.exe", "old release");
        WriteWholeFile(name, "new release");
        // The log is opened again on each pass, and each pass expects exactly one line from it.
        theLog.Open();

        TakeProgramName(folder.File(name).c_str());

        EXPECT_EQ(ReadWholeFile("Tavrin.exe"), "new release");
        EXPECT_EQ(GetFileAttributesA("tmp.exe"), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(LogLines(), std::vector<std::string>{"MoveFileEx success ! (0)"});
    }
}

TEST_F(ProgramName, AProgramThatCannotTakeTheNameKeepsItsOwn)
{
    // A folder holding the target name blocks the move. Windows reports error 5, access denied,
    // and the source file stays where it was.
    CreateDirectoryA("Tavrin.exe", nullptr);
    WriteWholeFile("tmp.exe", "new release");

    TakeProgramName(folder.File("tmp.exe").c_str());

    EXPECT_EQ(ReadWholeFile("tmp.exe"), "new release");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"MoveFileEx error: 5"});
}

TEST_F(ProgramName, TheProgramIsRenamedInItsOwnFolderNotTheCurrentOne)
{
    CreateDirectoryA("program", nullptr);
    CreateDirectoryA("elsewhere", nullptr);
    WriteWholeFile("program\\tmp.exe", "new release");
    WriteWholeFile("elsewhere\\Tavrin.exe", "the player's file");
    // The current directory is moved to a folder holding a file of the target name. A rename
    // relative to the current directory would therefore hit that file; the last line restores the
    // directory.
    SetCurrentDirectoryA("elsewhere");

    TakeProgramName(folder.File("program\\tmp.exe").c_str());

    EXPECT_EQ(ReadWholeFile(folder.File("program\\Tavrin.exe")), "new release");
    EXPECT_FALSE(Exists(folder.File("program\\tmp.exe")));
    EXPECT_EQ(ReadWholeFile(folder.File("elsewhere\\Tavrin.exe")), "the player's file");
    SetCurrentDirectoryA(folder.Path().c_str());
}

TEST(HandOverMark, OnlyTheMarkAsTheLastArgumentMarksAStartByAHandOver)
{
    const struct {
        const wchar_t* commandLine;
        bool handedOver;
    } cases[] = {
        {L"\"C:\\Games\\tmp.exe\" /tavrin-hand-over", true},
        {L"tmp.exe /tavrin-hand-over", true},
        {L"C:\\Program Files\\Q3\\tmp.exe /tavrin-hand-over", true},
        {L"\"C:\\Games\\Tavrin.exe\"", false},
        {L"C:\\Games\\Tavrin.exe ", false},
        {L"tmp.exe /tavrin-hand-over more", false},
        {L"tmp.exe \"/tavrin-hand-over more\"", false},
        {L"tmp.exe /TAVRIN-HAND-OVER", false},
        {L"tmp.exe /tavrin-hand-overs", false},
        {L"\"/tavrin-hand-over\"", false},
    };
    // The mark counts only as the exact, lower-case, whole last argument after the program path.
    // Trailing words, quoting the mark together with more text, another case, a longer word, or
    // the mark standing as the program path all give false.
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(test.commandLine)));
        EXPECT_EQ(StartedByHandOver(test.commandLine), test.handedOver);
    }
}

}  // namespace
