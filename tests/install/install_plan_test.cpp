#include <gtest/gtest.h>

#include <string>
#include <windows.h>

#include "install/install_plan.h"
#include "support/test_folder.h"

namespace {

TEST(ProgramFolder, TheInstallationFolderIsTheProgramsHoweverItIsSpelt)
{
    CTestFolder folder;
    CreateDirectoryA("program", nullptr);
    CreateDirectoryA("program\\q3", nullptr);
    const std::string program = folder.File("program");
    std::string upper = program;
    CharUpperA(&upper[0]);
    const struct {
        std::string installPath;
        bool isProgramFolder;
    } cases[] = {
        {"", true},
        {program, true},
        {program + "\\", true},
        {program + "\\.\\", true},
        {program + "\\q3\\..", true},
        {upper, true},
        {".", true},
        {"q3\\..", true},
        {"q3", false},
        {program + "\\q3", false},
        {folder.Path(), false},
        {"not there", false},
        {program + "\\not there\\..", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsProgramFolder(c.installPath, program), c.isProgramFolder) << c.installPath;
}

}  // namespace
