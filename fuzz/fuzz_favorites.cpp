// The favourites lists: read from an Opt.ini held in memory, then a list (from the input, or the
// one read back) saved over it as the editor saves it. Checked: a list is refused exactly when a
// row holds a line break, and then the file is unchanged; a saved list reads back as saved up to
// its first empty caption; the other lists and sections read as before; the whole file reads back
// as written.
#include "Favorites.h"
#include "FuzzIni.h"

namespace {

const FavoriteList *const kLists[] = {&Favorites::usbNet(), &Favorites::explorer(), &Favorites::cso()};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QByteArray opt = Fuzz::bytes(in, 3072);
    IniDocument doc = IniDocument::fromBytes(opt);
    const FavoriteList &list = *kLists[in.ConsumeIntegralInRange<int>(0, 2)];

    QList<FavoriteFolder> rows = Favorites::readFrom(doc, list.captions, list.links);
    if (in.ConsumeBool()) {
        rows.clear();
        const int n = in.ConsumeIntegralInRange<int>(0, 8);
        for (int i = 0; i < n; ++i) {
            const QString caption = in.ConsumeBool() ? Favorites::DeadSlot : Fuzz::text(in);
            rows.append({caption, Fuzz::text(in, {}, 96)});
        }
    }
    QList<QList<FavoriteFolder>> othersBefore;
    for (const FavoriteList *other : kLists)
        othersBefore.append(Favorites::readFrom(doc, other->captions, other->links));
    const QStringList sections = doc.sections();
    const QByteArray before = doc.toBytes();

    bool refused = false;
    for (const FavoriteFolder &f : rows)
        refused = refused || !Favorites::refusal(f).isEmpty() || !IniDocument::refusal(list.captions, QStringLiteral("1"), f.caption).isEmpty()
            || !IniDocument::refusal(list.links, QStringLiteral("1"), f.path).isEmpty();
    QString why;
    const bool saved = Favorites::saveInto(doc, list.captions, list.links, rows, &why);
    // A file whose encoding cannot be told takes nothing: a list with rows is refused, an empty
    // one changes nothing.
    FUZZ_CHECK(saved == (!refused && (!doc.isUnknown() || rows.isEmpty())));
    if (doc.isUnknown())
        FUZZ_CHECK(doc.toBytes() == before);
    if (!saved) {
        FUZZ_CHECK(!why.isEmpty());
        FUZZ_CHECK(doc.toBytes() == before);
        return 0;
    }
    Fuzz::checkReadsBack(doc);
    const IniDocument again = IniDocument::fromBytes(doc.toBytes());
    const QList<FavoriteFolder> back = Favorites::readFrom(again, list.captions, list.links);
    // Read back exactly as saved, up to the first empty caption.
    qsizetype expected = 0;
    while (expected < rows.size() && !rows.at(expected).caption.isEmpty())
        ++expected;
    FUZZ_CHECK(back.size() == expected);
    for (qsizetype i = 0; i < back.size(); ++i) {
        FUZZ_CHECK(back.at(i).caption == rows.at(i).caption);
        FUZZ_CHECK(back.at(i).path == rows.at(i).path);
    }
    // The other lists read as before.
    for (int i = 0; i < 3; ++i)
        if (kLists[i] != &list)
            FUZZ_CHECK(Favorites::readFrom(again, kLists[i]->captions, kLists[i]->links) == othersBefore.at(i));
    for (const QString &s : sections) {
        if (s.compare(list.captions, Qt::CaseInsensitive) == 0 || s.compare(list.links, Qt::CaseInsensitive) == 0)
            continue;
        FUZZ_CHECK(again.sections().contains(s));
    }
    return 0;
}
