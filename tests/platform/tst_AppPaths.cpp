#include "AppPaths.h"
#include "TestSupport.h"

#include <QDir>

TEST(AppPaths, ProgramFolderFollowsQuorvaneHome)
{
    TempHome home;
    EXPECT_EQ(AppPaths::programFolder(), QDir(home.path()).canonicalPath().isEmpty()
                                             ? home.path()
                                             : QDir::cleanPath(home.path()));
    EXPECT_EQ(AppPaths::optIni(), home.file(QStringLiteral("Opt.ini")));
}

TEST(AppPaths, ResourcesFoundInProgramFolderFirstThenBuiltArt)
{
    TempHome home;
    // The built art is found when the program folder has none.
    EXPECT_TRUE(AppPaths::hasResource(QStringLiteral("icons/quorvane-32.png")));
    EXPECT_FALSE(AppPaths::resource(QStringLiteral("icons/quorvane-32.png")).startsWith(home.path()));
    // A program folder with its own copy: that one (names are looked up once per program folder).
    {
        TempHome own;
        own.write(QStringLiteral("icons/quorvane-32.png"), "x");
        EXPECT_EQ(AppPaths::resource(QStringLiteral("icons/quorvane-32.png")), own.file(QStringLiteral("icons/quorvane-32.png")));
    }
    // A missing resource names its place in the program folder.
    EXPECT_EQ(AppPaths::resource(QStringLiteral("images/none.bmp")), home.file(QStringLiteral("images/none.bmp")));
    EXPECT_FALSE(AppPaths::hasResource(QStringLiteral("images/none.bmp")));
}
