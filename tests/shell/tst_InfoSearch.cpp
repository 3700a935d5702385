// The information boxes, eject, execute, minimise and the web searches.
#include "MenuFixture.h"

#include "DirListBox.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "UpdateCheck.h"
#include "WebSearch.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QAction>
#include <QDir>
#include <QUrlQuery>

// Each case queues the typed answer, triggers one search item, and checks the single address
// opened. Site 0 puts the text in the qs query item with a space as %20. Site 1 puts it in a path
// segment with a space as '+'. Site 2 puts it in its query with a space as '+'.
TEST_F(MenuTest, SearchesSendTheTypedTextEncoded)
{
    // The `site` field of each case indexes this array, so its order must stay: 0 is game info, 1
    // the first torrent item, 2 the second.
    const QString sites[] = {"trayGameSearch", "trayGameTorrent1", "trayGameTorrent2"};
    const struct
    {
        int site;
        QString typed;
        QString address;
    } cases[] = {
        {0, "Ridge Racer", "https://www.gamespot.com/search.html?type=11&stype=all&qs=Ridge%20Racer"},
        {0, "a&b=1#c+d", "https://www.gamespot.com/search.html?type=11&stype=all&qs=a%26b%3D1%23c%2Bd"},
        {0, "  ", "https://www.gamespot.com/search.html?type=11&stype=all&qs=%20%20"},
        {0, "Pok\u00e9mon", "https://www.gamespot.com/search.html?type=11&stype=all&qs=Pok%C3%A9mon"},
        {1, "Ridge Racer", "http://www.mininova.org/search/Ridge+Racer/3/added"},
        {1, "a/b?c+d#e", "http://www.mininova.org/search/a%2Fb%3Fc%2Bd%23e/3/added"},
        {1, "  ", "http://www.mininova.org/search/++/3/added"},
        {2, "Lumines & Co",
         "http://www.torrentspy.com/search?mode=advanced&h=7E0C5A93D2B84F16A0E9C3B75D2F8A41&query=Lumines+%26+Co"
         "&submit=Advanced+Search&maincat=2&subcat=0&minfilesize=&maxfilesize=&minseeders=&maxseeders="
         "&mindownloaders=&maxdownloaders="},
    };
    for (const auto &c : cases) {
        // opened is cleared for each case so the size check of one proves that this trigger alone
        // opened exactly one address.
        opened.clear();
        // The queued answer is what the next input prompt returns, so it has to be queued before
        // the item is triggered.
        Prompts::queueInput(c.typed);
        // The QByteArray from toLatin1 lives until the end of this full expression, which outlasts
        // the call to action().
        action(sites[c.site].toLatin1().constData())->trigger();
        ASSERT_EQ(opened.size(), 1) << c.typed.toStdString();
        // toEncoded keeps the percent escapes as they were sent. For example, "a&b=1#c+d" must
        // arrive as a%26b%3D1%23c%2Bd, so &, =, # and + cannot start a new item, end the query or
        // stand for a space.
        EXPECT_EQ(QString::fromLatin1(opened.front().toEncoded()), c.address);
        EXPECT_TRUE(opened.front().isValid());
        // Every character arrives as typed.
        if (c.site == 0) {
            // Decoding qs again must give back exactly what was typed, including the two spaces
            // and the é that travelled as the UTF-8 bytes %C3%A9.
            EXPECT_EQ(QUrlQuery(opened.front()).queryItemValue(QStringLiteral("qs"), QUrl::FullyDecoded), c.typed);
        }
    }
    // Only opened was cleared inside the loop, so shown() still holds every box. front() is the
    // first case's GameSpot prompt and last() is the final case's TorrentSpy prompt.
    const Prompts::Shown box = Prompts::shown().front();
    EXPECT_EQ(box.title, QStringLiteral("Quorvane: Game Info"));
    EXPECT_EQ(box.prompt, QStringLiteral("Enter Game to Search for\r\nThis opens GameSpot webpage!"));
    EXPECT_EQ(Prompts::shown().last().title, QStringLiteral("Quorvane: Game Torrent"));
}

// A file goes to the desktop's opener by its whole path, never as a name it could take for an
// option or look for in a folder of its own; web addresses go as they are.
TEST_F(MenuTest, AFileGoesToItsOpenerByItsWholePath)
{
    opened.clear();
    ASSERT_TRUE(WebSearch::openUrl(QUrl::fromLocalFile(QStringLiteral("-x notes.txt"))));
    ASSERT_TRUE(WebSearch::openUrl(QUrl::fromLocalFile(QStringLiteral("/psp/-y.txt"))));
    const QUrl web(QStringLiteral("https://www.gamespot.com/-x"));
    ASSERT_TRUE(WebSearch::openUrl(web));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened.at(0), QUrl::fromLocalFile(QDir::currentPath() + QStringLiteral("/-x notes.txt")));
    EXPECT_EQ(opened.at(1), QUrl::fromLocalFile(QStringLiteral("/psp/-y.txt")));
    // A web address is passed on unchanged, even with "-x" in its path.
    EXPECT_EQ(opened.at(2), web);
}

// A cancelled prompt (nullopt) and an empty answer both open nothing, yet each still showed its
// prompt, which gives two boxes.
TEST_F(MenuTest, CancelledOrEmptySearchesOpenNothing)
{
    Prompts::queueInput(std::nullopt);
    action("trayGameSearch")->trigger();
    Prompts::queueInput(QString());
    action("trayGameTorrent2")->trigger();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(Prompts::shown().size(), 2);
}

// A settings value made only of a web scheme and a host, with an optional port, replaces the
// built-in host. The search's own path and query are then appended after it.
TEST_F(MenuTest, SiteHostsAreSettingsAndOnlyWebAddressesCount)
{
    WriteOpt(WebSearch::SettingsSection, QStringLiteral("GameSpot"), QStringLiteral("https://games.example.org/"));
    WriteOpt(WebSearch::SettingsSection, QStringLiteral("MiniNova"), QStringLiteral("file:///etc"));
    WriteOpt(WebSearch::SettingsSection, QStringLiteral("TorrentSpy"), QStringLiteral("http://t.example.net:8080"));
    // The "TorrentSpy h" key supplies the value of the h query item, seen as h=ABC below.
    WriteOpt(WebSearch::SettingsSection, QStringLiteral("TorrentSpy h"), QStringLiteral("ABC"));
    EXPECT_EQ(WebSearch::address(WebSearch::GameInfo, QStringLiteral("x")).toString(),
              QStringLiteral("https://games.example.org/search.html?type=11&stype=all&qs=x"));
    EXPECT_EQ(WebSearch::address(WebSearch::Torrent1, QStringLiteral("x")).toString(),
              QStringLiteral("http://www.mininova.org/search/x/3/added"));
    EXPECT_TRUE(WebSearch::address(WebSearch::Torrent2, QStringLiteral("x"))
                    .toString()
                    .startsWith(QStringLiteral("http://t.example.net:8080/search?mode=advanced&h=ABC&query=x&")));
    // Each value is written over the same key in turn: a non-web scheme, no scheme, a path after
    // the host, and user info. Each must leave GameSpot's base at its built-in host.
    for (const char *bad : {"javascript:alert(1)", "www.example.org", "https://a.example/path", "https://u:p@h.example"}) {
        WriteOpt(WebSearch::SettingsSection, QStringLiteral("GameSpot"), QLatin1String(bad));
        EXPECT_EQ(WebSearch::baseAddress(WebSearch::GameInfo), QStringLiteral("https://www.gamespot.com")) << bad;
    }
}

// Each box's text is split on its own separator and the parts are counted. The license box uses a
// lone "\r", while the others use "\r\n".
TEST_F(MenuTest, InformationBoxes)
{
    const struct
    {
        const char *item;
        QString title;
        int lines;
        QString separator;
        QString first;
    } boxes[] = {
        {"mnuTAbout", "Quorvane", 8, "\r\n", ""},
        {"mnuTDevCuts", "Quorvane", 13, "\r\n", "Devhook 0.46 shortcuts"},
        {"mnuTHelp2", "Quorvane", 9, "\r\n", "Quorvane Help"},
        {"mnuTLicense", "Quorvane: " + ProgramVersion(), 8, "\r", ""},
    };
    for (const auto &b : boxes) {
        // Shown boxes are cleared before each trigger so that front() is this item's box and the
        // size check counts only it.
        Prompts::clearShown();
        action(b.item)->trigger();
        ASSERT_EQ(Prompts::shown().size(), 1) << b.item;
        const Prompts::Shown box = Prompts::shown().front();
        EXPECT_EQ(box.title, b.title) << b.item;
        EXPECT_EQ(box.style, Prompts::Information) << b.item;
        const QStringList lines = box.prompt.split(b.separator);
        EXPECT_EQ(lines.size(), b.lines) << b.item;
        if (!b.first.isEmpty()) {
            EXPECT_EQ(lines.front(), b.first) << b.item;
        }
    }
    Prompts::clearShown();
    action("mnuTAbout")->trigger();
    const QStringList about = Prompts::shown().front().prompt.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(about.front().endsWith(QStringLiteral("software thats used with this program")));
    EXPECT_EQ(about.at(6), QStringLiteral("Made By,"));
    // The boxes are not cleared here, so the Dev Cuts box is last(), after the About box.
    action("mnuTDevCuts")->trigger();
    // The text ends in "\r\n", so the split above gives an empty last element, and that element is
    // one of the 13 lines counted in the table.
    EXPECT_TRUE(Prompts::shown().last().prompt.endsWith(
        QStringLiteral("Notes: Don't ask me what the diference is on Normal and Advanced\r\n")));
    EXPECT_EQ(ProgramVersion(), QStringLiteral("1.0.0"));
}

TEST_F(MenuTest, EjectTellsWhenTheDriveCouldNotBeEjected)
{
    // The eject items take the drive from lblPSP's caption, and the failure message names it back
    // as "X:\\".
    setCaption("lblPSP", QStringLiteral("X:\\"));
    for (const char *item : {"mnuMEject", "mnuTEject"}) {
        Prompts::clearShown();
        action(item)->trigger();
        ASSERT_EQ(Prompts::shown().size(), 1) << item;
        EXPECT_EQ(Prompts::shown().front().prompt, QStringLiteral("Could not eject X:\\!"));
        EXPECT_EQ(Prompts::shown().front().style, Prompts::Exclamation);
        const QString title = Prompts::shown().front().title;
        // An empty title stands for the application's title, so either form passes as long as it
        // comes to "Quorvane".
        EXPECT_EQ(title.isEmpty() ? Prompts::appTitle() : title, QStringLiteral("Quorvane"));
    }
}

TEST_F(MenuTest, ExecuteAndMinimise)
{
    // Execute serves Dir1's folder: it stores it, whatever becomes of the server.
    mainWindow()->Dir1->setPath(folder(QStringLiteral("games")));
    // Path is blanked before each item, so a pass proves that this item, not the one before,
    // stored Dir1's folder.
    for (const char *item : {"mnuMExecute", "mnuTExecute"}) {
        WriteOpt(QStringLiteral("INI"), QStringLiteral("Path"), QString());
        action(item)->trigger();
        EXPECT_TRUE(ReadOpt(QStringLiteral("INI"), QStringLiteral("Path")).contains(QStringLiteral("games"))) << item;
    }

    frmMain *main = mainWindow();
    ASSERT_TRUE(main->isVisible());
    // From a shown window, Minimize hides it and also leaves it marked minimised.
    action("mnuMinimize")->trigger();
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(main->isMinimized());
    // A minimised window is left as it is.
    main->showMinimized();
    action("mnuMinimize")->trigger();
    EXPECT_TRUE(main->isVisible());
}
