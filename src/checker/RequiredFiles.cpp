/*
 * Supplies the fixed table of the eight files the Checker lists, each with its row name, a
 * description and the file name looked for in the system folder. The table is built once, on the
 * first call, as a function-local static, and every later call returns that same list.
 * Descriptions of several lines are joined with CR LF.
 */
#include "RequiredFiles.h"

#include <QStringList>

namespace Checker {

namespace {

// CR LF rather than a bare newline, as RequiredFile's description asks for.
QString lines(const QStringList &parts)
{
    return parts.join(QStringLiteral("\r\n"));
}

// Shared by the MSCOMCTL and COMCTL32 rows, which show the same text.
QString commonControls()
{
    return lines({QStringLiteral("ActiveX Control module that contains"),
                  QStringLiteral("common controls used by Windows, such as"),
                  QStringLiteral("ImageCombo,"), QStringLiteral("ImageList,"), QStringLiteral("ListView,"),
                  QStringLiteral("ProgressBar,"), QStringLiteral("Slider,"), QStringLiteral("StatusBar,"),
                  QStringLiteral("TabStrip,"), QStringLiteral("ToolBar,"), QStringLiteral("TreeView controls.")});
}

} // namespace

const QList<RequiredFile> &requiredFiles()
{
    // Two rows share the name COMDLG32, one for the .ocx and one for the .DLL, so only the file
    // name tells a row apart; the order here is the list order.
    static const QList<RequiredFile> rows{
        {QStringLiteral("mscomct2"),
         lines({QStringLiteral("ActiveX control module that contains"),
                QStringLiteral("common controls used by Windows, such as "), QStringLiteral("Animation,"),
                QStringLiteral("UpDown,"), QStringLiteral("MonthView,"), QStringLiteral("DTPicker,"),
                QStringLiteral("FlatScrollBar controls.")}),
         QStringLiteral("mscomct2.ocx")},
        {QStringLiteral("COMDLG32"),
         lines({QStringLiteral("Common dialog boxes used by Windows applications,"),
                QStringLiteral("such as the standard Open File form.")}),
         QStringLiteral("comdlg32.ocx")},
        {QStringLiteral("MSCOMCTL"), commonControls(), QStringLiteral("MSCOMCTL.OCX")},
        {QStringLiteral("MSDXM"), QStringLiteral("ActiveX Control module used by the Windows Media Player."),
         QStringLiteral("msdxm.ocx")},
        {QStringLiteral("MSINET"), QStringLiteral("Microsoft Internet Transfer Control"),
         QStringLiteral("msinet.ocx")},
        {QStringLiteral("RICHTX32"),
         QStringLiteral("Microsoft Rich Text OLE Control and provides advanced editing capability for the "
                        "TextBox object."),
         QStringLiteral("RICHTX32.OCX")},
        {QStringLiteral("COMCTL32"), commonControls(), QStringLiteral("comctl32.ocx")},
        {QStringLiteral("COMDLG32"),
         lines({QStringLiteral("COMDLG32.DLL is a module that contains"),
                QStringLiteral("Common dialog boxes used by Windows applications, such as"),
                QStringLiteral("the standard Open File form")}),
         QStringLiteral("COMDLG32.DLL")},
    };
    return rows;
}

} // namespace Checker
