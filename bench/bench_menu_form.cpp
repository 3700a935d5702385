// Ciso_Load runs on every pointer move over the main window's Tools button: two file tests and
// the tray menu's twelve pictures. And the tray menu as the main icon's right button shows it.
#include "BenchTools.h"
#include "Forms.h"
#include "SharedForms.h"
#include "ShellForms.h"
#include "frmMenu.h"
#include "frmOptions.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_CisoLoad(benchmark::State &state)
{
    QTemporaryDir tools;
    const QString ciso = tools.filePath(QStringLiteral("ciso"));
    QFile(ciso).open(QIODevice::WriteOnly);
    frmOptions::instance()->control<QLabel>(QStringLiteral("lblCiso"))->setText(ciso);
    auto *menus = Forms::get<frmMenu>(QStringLiteral("frmMenu"));
    for (auto _ : state)
        menus->Ciso_Load();
}
BENCHMARK(BM_CisoLoad)->Unit(benchmark::kMicrosecond);

void BM_TrayMenuPopup(benchmark::State &state)
{
    auto *menus = Forms::get<frmMenu>(QStringLiteral("frmMenu"));
    QMenu *tray = menus->menu(QStringLiteral("mnuTray"));
    for (auto _ : state) {
        menus->Ciso_Load();
        tray->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        tray->hide();
    }
}
BENCHMARK(BM_TrayMenuPopup)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv, [] {
        registerSharedForms();
        registerShellForms();
    });
}
