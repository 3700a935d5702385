// A list of 10,000 games: read into the records window (the file read, the rows, the counts line
// and the icons) and saved by the Save List command (the rows gathered, the file written whole,
// the window emptied). Reading must stay under 150 ms, saving under 50 ms. Also: making the window
// at start-up.
#include "BenchTools.h"
#include "CommonDialog.h"
#include "CsoForms.h"
#include "Prompts.h"
#include "RecordList.h"
#include "RecordsForms.h"
#include "TextHelpers.h"
#include "frmRecords.h"
#include "frmRecordsMnu.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr int kGames = 10000;

// The list file in the record folder.
QString listPath()
{
    static QString path;
    if (path.isEmpty()) {
        QDir().mkpath(frmRecords::recordFolder());
        path = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("big.lst"));
        static const char *const exts[] = {"iso", "cso", "iso", "pbp"};
        QByteArray bytes;
        for (int i = 0; i < kGames; ++i)
            bytes += "Game Title Number " + QByteArray::number(i) + "\\Action RPG\\NTSC\\" + QByteArray::number(i % 12 + 1)
                + "/1/2006\\" + (i % 5 == 0 ? "Beaten on hard, all side quests" : "") + "\\1.20 GB\\" + exts[i % 4]
                + "\r\n";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    return path;
}

frmRecords *window()
{
    frmRecords *w = frmRecords::get();
    if (!w->isVisible())
        w->show();
    return w;
}

void BM_ReadList(benchmark::State &state)
{
    const QString path = listPath();
    frmRecords *w = window();
    for (auto _ : state) {
        state.PauseTiming();
        w->clearRows();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w->Stations(path);
        if (w->ListView1->topLevelItemCount() != kGames)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_ReadList)->Unit(benchmark::kMillisecond);

void BM_SaveList(benchmark::State &state)
{
    const QString path = listPath();
    const QString saved = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("saved.lst"));
    frmRecords *w = window();
    frmRecordsMnu *menus = frmRecordsMnu::get();
    for (auto _ : state) {
        state.PauseTiming();
        w->clearRows();
        w->Stations(path);
        CommonDialog::queueFileName(saved);
        Prompts::queueAnswer(Prompts::Yes);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        menus->mnuSaveList_Click();
        if (w->ListView1->topLevelItemCount() != 0 || QFile(saved).size() != QFile(path).size())
            state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_SaveList)->Unit(benchmark::kMillisecond);

// The file alone: the text written in its encoding and replaced whole.
void BM_WriteListFile(benchmark::State &state)
{
    QList<GameRecord> rows;
    bool utf8 = false;
    AppError error;
    RecordList::readFile(listPath(), &rows, &utf8, &error);
    const QString saved = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("file-only.lst"));
    for (auto _ : state)
        RecordList::writeFile(saved, RecordList::format(rows, utf8), &error);
}
BENCHMARK(BM_WriteListFile)->Unit(benchmark::kMillisecond);

// Making the records window and running its Load, as the settings loader does at start-up.
void BM_CreateRecordsWindow(benchmark::State &state)
{
    for (auto _ : state) {
        Forms::unload(QStringLiteral("frmRecords"));
        benchmark::DoNotOptimize(Forms::get(QStringLiteral("frmRecords")));
    }
}
BENCHMARK(BM_CreateRecordsWindow)->Unit(benchmark::kMillisecond);

// The check Add List and Add Game make before they add a row: the size of the file the list
// would be saved into, reckoned over every row, for the largest list of full rows the window
// reads (946,760 rows of 70 bytes, 63.2 MiB).
void BM_LimitCheckOfTheLargestList(benchmark::State &state)
{
    constexpr int kRows = 946760;
    QDir().mkpath(frmRecords::recordFolder());
    const QString path = QDir(frmRecords::recordFolder()).filePath(QStringLiteral("largest.lst"));
    {
        QByteArray bytes;
        bytes.reserve(qsizetype(kRows) * 70);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray rest = "\\Action RPG\\NTSC\\1/1/2006\\" + QByteArray(i % 5 == 0 ? "Beaten on hard" : "")
                + "\\1.20 GB\\iso\r\n";
            QByteArray title = "Game " + QByteArray::number(i);
            bytes += title + QByteArray(70 - title.size() - rest.size(), ' ') + rest;
        }
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    frmRecords *w = window();
    w->clearRows();
    w->Stations(path);
    if (w->rowCount() != kRows)
        state.SkipWithError("not read");
    GameRecord one;
    one[GameRecord::Title] = QStringLiteral("One more");
    for (auto _ : state)
        benchmark::DoNotOptimize(w->beyondLimitWith({one}));
    w->clearRows();
    QFile::remove(path);
}
BENCHMARK(BM_LimitCheckOfTheLargestList)->Unit(benchmark::kMillisecond);

// The text of the file alone, without writing it.
void BM_FormatList(benchmark::State &state)
{
    QList<GameRecord> rows;
    bool utf8 = false;
    AppError error;
    RecordList::readFile(listPath(), &rows, &utf8, &error);
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordList::format(rows, utf8));
}
BENCHMARK(BM_FormatList)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        Prompts::setTestMode(true);
        SetDelayMsPerCount(0);
        registerCsoForms();
        registerRecordsForms();
    });
}
