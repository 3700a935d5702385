// The look-ups' addresses: the cleaning passes, the split of a title, and titles whose characters
// must not reach beyond the searched text or the page's own name.
#include "ProfileIni.h"
#include "TestSupport.h"
#include "TitleLookup.h"
#include "WebSearch.h"

#include <QUrlQuery>

TEST(TitleLookup, SearchAddressCarriesTheCleanedTitleEncoded)
{
    TempHome home;
    EXPECT_EQ(TitleLookup::searchText(QStringLiteral("Bob's Quest (Ver.2)")), QStringLiteral("bob's quest ver 2"));
    const QUrl bob = TitleLookup::searchAddress(QStringLiteral("Bob's Quest (Ver.2)"));
    EXPECT_EQ(bob.toString(QUrl::FullyEncoded),
              WebSearch::defaultBaseAddress(WebSearch::GameInfo)
                  + QStringLiteral("/search.html?type=11&stype=all&qs=bob%27s%20quest%20ver%202"));

    // Removed: ( ) - _ / \ ? : ; a dot is a blank; angle brackets, bars and quotes pass.
    EXPECT_EQ(TitleLookup::searchText(QStringLiteral("A-B_C/D\\E?F:G.H <I|\"J\">")), QStringLiteral("abcdefg h <i|\"j\">"));

    // Characters that mean something in an address change nothing but the searched words.
    const QUrl tricky = TitleLookup::searchAddress(QStringLiteral("Tom & Jerry #1 100% +?x=y"));
    EXPECT_EQ(tricky.host(), QUrl(WebSearch::defaultBaseAddress(WebSearch::GameInfo)).host());
    EXPECT_EQ(tricky.path(), QStringLiteral("/search.html"));
    EXPECT_FALSE(tricky.hasFragment());
    EXPECT_EQ(QUrlQuery(tricky).queryItemValue(QStringLiteral("qs"), QUrl::FullyDecoded),
              QStringLiteral("tom & jerry #1 100% +x=y"));
    EXPECT_EQ(QUrlQuery(tricky).queryItemValue(QStringLiteral("type")), QStringLiteral("11"));

    // The site is a setting.
    ProfileIni::write(home.optIni(), WebSearch::SettingsSection, WebSearch::settingKey(WebSearch::GameInfo),
                      QStringLiteral("http://games.example:8080"));
    EXPECT_EQ(TitleLookup::searchAddress(QStringLiteral("x")).authority(), QStringLiteral("games.example:8080"));
}

TEST(TitleLookup, InfoPagesByLetterFrontAndBack)
{
    TempHome home;
    const struct
    {
        const char *title;
        const char *path; // nullptr: no page
    } cases[] = {
        {"Sky Racer", "/psp/info/s/skyracer/index.html"},
        {"Star Blade: Dawn", "/psp/info/s/starblade/dawn.html"},
        {"Mega Rush - Final", "/psp/info/m/megarush/final.html"},
        {"Bob's Quest", "/psp/info/b/bob%27squest/index.html"},
        {"Bob's: Quest's", "/psp/info/b/bob%27s/quest%27s.html"},
        // Both separators: the first one splits.
        {"Alpha - Beta: Gamma", "/psp/info/a/alpha/betagamma.html"},
        // Never in the page's part: < > | " / \ ? : and blanks.
        {"<Zap|\"Q\"/\\?:> X", "/psp/info/z/zapqx/index.html"},
        // Address characters are encoded into the name, dots included.
        {"Tom & Jerry #1 100%+", "/psp/info/t/tom%26jerry%231100%25%2B/index.html"},
        {"Mega Man.. X", "/psp/info/m/megaman..x/index.html"},
        // Names that would leave the page folder or have nothing left.
        {"..", nullptr},
        {". Hack", nullptr},
        {"   ", nullptr},
        {"?", nullptr},
        {": Dawn", nullptr},
        {"Dawn: ", nullptr},
    };
    for (const auto &c : cases) {
        const auto page = TitleLookup::infoPage(QLatin1String(c.title));
        if (!c.path) {
            EXPECT_FALSE(page) << c.title << " -> " << qPrintable(page ? page->toString() : QString());
            continue;
        }
        ASSERT_TRUE(page) << c.title;
        EXPECT_EQ(page->host(), QStringLiteral("www.quorvane.org")) << c.title;
        EXPECT_EQ(page->path(QUrl::FullyEncoded), QLatin1String(c.path)) << c.title;
        EXPECT_FALSE(page->hasQuery() || page->hasFragment()) << c.title;
    }
    EXPECT_EQ(TitleLookup::splitTitle(QStringLiteral("Mega Rush - Final"))->second, QStringLiteral(" Final"));

    // The maker's server is a setting, shared with the update check.
    ProfileIni::write(home.optIni(), QStringLiteral("Settings"), QStringLiteral("Update Host"), QStringLiteral("info.example"));
    ProfileIni::write(home.optIni(), QStringLiteral("Settings"), QStringLiteral("Update Port"), QStringLiteral("8088"));
    EXPECT_EQ(TitleLookup::infoPage(QStringLiteral("Sky Racer"))->toString(),
              QStringLiteral("http://info.example:8088/psp/info/s/skyracer/index.html"));
    EXPECT_EQ(TitleLookup::infoBase().toString(), QStringLiteral("http://info.example:8088/psp/info/"));
}
