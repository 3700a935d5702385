#include "TitleLookup.h"

#include "AppPaths.h"
#include "TextHelpers.h"
#include "UpdateCheck.h"
#include "WebSearch.h"

#include <initializer_list>

namespace TitleLookup {

namespace {

struct Pass
{
    const char *find;
    const char *repl;
};

// Blanks at both ends (blanks only, as the program's trimming always did).
QString trimBlanks(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

// The cleaning passes: each drops the blanks at both ends, then replaces. A quote is kept
// here: the percent-encoding of the address turns it into %27, as the first pass always did.
QString clean(const QString &text, std::initializer_list<Pass> passes)
{
    QString t = text.toLower();
    for (const Pass &p : passes)
        t = Replace(trimBlanks(t), QString::fromUtf8(p.find), QString::fromUtf8(p.repl));
    return t;
}

QString withoutBlanks(QString text)
{
    return text.remove(u' ');
}

// A name usable as one folder or file name of the page address.
bool usableName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name)
        if (c != u'.')
            return true;
    return false;
}

QUrl page(const QString &letter, const QString &folder, const QByteArray &leaf)
{
    QByteArray address = infoBase().toEncoded();
    if (!address.endsWith('/'))
        address += '/';
    address += QUrl::toPercentEncoding(letter) + '/' + QUrl::toPercentEncoding(folder) + '/' + leaf;
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

} // namespace

QString searchText(const QString &title)
{
    return clean(title, {{"'", "'"}, {"(", ""}, {")", ""}, {"-", ""}, {"_", ""}, {"/", ""}, {"\\", ""}, {"?", ""},
                         {".", " "}, {":", ""}});
}

QUrl searchAddress(const QString &title)
{
    return WebSearch::address(WebSearch::GameInfo, searchText(title));
}

std::optional<std::pair<QString, QString>> splitTitle(const QString &title)
{
    const qsizetype colon = title.indexOf(QLatin1String(": "));
    const qsizetype dash = title.indexOf(QLatin1String(" - "));
    qsizetype at = -1;
    if (colon >= 0 && dash >= 0)
        at = std::min(colon, dash);
    else
        at = colon >= 0 ? colon : dash;
    if (at < 0)
        return std::nullopt;
    // The back part starts two characters after the separator: behind ": ", or at the blank
    // behind " - ", which its cleaning drops.
    return std::make_pair(title.left(at), title.mid(at + 2));
}

QString cleanFront(const QString &text)
{
    return trimBlanks(clean(text, {{"'", "'"}, {">", ""}, {"<", ""}, {"\"", ""}, {"|", ""}, {"/", ""}, {"\\", ""},
                                   {"?", ""}, {":", ""}}));
}

QString cleanBack(const QString &text)
{
    return clean(text, {{"'", "'"}, {" - ", ""}, {">", ""}, {"<", ""}, {"\"", ""}, {"|", ""}, {"/", ""}, {"\\", ""},
                        {"?", ""}, {":", ""}});
}

QUrl infoBase()
{
    return UpdateServer::fromOptIni(AppPaths::optIni()).gameInfoUrl();
}

std::optional<QUrl> frontPage(const QString &title)
{
    const QString cleaned = clean(title, {{"'", "'"}, {"<", ""}, {">", ""}, {"|", ""}, {"\"", ""}, {"/", ""},
                                          {"\\", ""}, {"?", ""}, {":", ""}});
    const QString letter = cleaned.left(1);
    const QString name = withoutBlanks(cleaned);
    if (!usableName(letter) || !usableName(name))
        return std::nullopt;
    return page(letter, name, "index.html");
}

std::optional<QUrl> bothPage(const QString &front, const QString &back)
{
    const QString f = cleanFront(front);
    const QString letter = f.left(1);
    const QString frontName = withoutBlanks(f);
    const QString backName = withoutBlanks(cleanBack(back));
    if (!usableName(letter) || !usableName(frontName) || backName.isEmpty())
        return std::nullopt;
    return page(letter, frontName, QUrl::toPercentEncoding(backName) + ".html");
}

std::optional<QUrl> infoPage(const QString &title)
{
    if (const auto parts = splitTitle(title))
        return bothPage(parts->first, parts->second);
    return frontPage(title);
}

} // namespace TitleLookup
