/*
 * Gives each dialog two paths. In test mode the call is logged to a static seam and answered from
 * its queue; otherwise a non-native Qt dialog is built from the sticky properties and run modally.
 * Either path yields an optional choice. An empty one means cancel, which clears or keeps the
 * properties and may throw through raiseCancel; a choice is written back into the properties.
 * qtFilters turns the design filter into Qt name filters, and faceFor picks the style name the
 * font dialog is given.
 */
#include "CommonDialog.h"

#include "ProgramLook.h"

#include "AppError.h"
#include "Prompts.h"
#include "WinColor.h"

#include <QColorDialog>
#include <QDir>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>

#include <cstdlib>
#include <deque>
#include <limits>

namespace {

// The queue and the log are shared by every CommonDialog and by browseForFolder; reset empties
// both.
struct SeamState
{
    std::deque<CommonDialog::Answer> answers;
    QList<CommonDialog::Shown> shown;
};

SeamState &seam()
{
    // A function-local static, so it is built on first use whatever the order of static
    // initialization.
    static SeamState s;
    return s;
}

// Answers are taken first in, first out. An empty queue gives a default Answer, whose cancel is
// true, so an unscripted dialog is cancelled.
CommonDialog::Answer nextAnswer()
{
    if (seam().answers.empty())
        return CommonDialog::Answer{};
    CommonDialog::Answer a = seam().answers.front();
    seam().answers.pop_front();
    return a;
}

// "*.png" -> "*.[pP][nN][gG]": patterns match without regard to case.
QString caseless(const QString &pattern)
{
    // Each letter becomes a bracket holding both of its cases, and everything else is copied, so
    // "*.Gif" gives "*.[gG][iI][fF]". Wildcards and dots have no case and pass unchanged.
    QString out;
    for (const QChar c : pattern) {
        const QChar lo = c.toLower();
        const QChar up = c.toUpper();
        if (lo != up) {
            out += QLatin1Char('[');
            out += lo;
            out += up;
            out += QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

// Appended " (patterns)" must not be confused with the description: the file dialog shows the
// description as the design wrote it (details hidden) and filters by the patterns.
QString entry(const QString &description, const QStringList &patterns)
{
    // For example, "Pictures " with patterns {"*.[pP][nN][gG]"} gives "Pictures (*.[pP][nN][gG])";
    // trimming leaves a single space before the parenthesis.
    return description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
        + QLatin1Char(')');
}

// Qt takes a name that starts with ":" for one of its own resources: its file dialog gives such a
// name back as typed (a save then lands in the program's working folder), asks nothing before
// replacing such a file, and finds no such file to open. This one takes the name in the folder
// it shows.
class FileDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    // The chosen path where Qt's own would be wrong; empty otherwise.
    QString resolved;

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        // Only a single selected name that starts with ':' is handled here; several names, or an
        // ordinary name, go to Qt's own accept.
        if (files.size() != 1 || !files.front().startsWith(QLatin1Char(':'))) {
            QFileDialog::accept();
            return;
        }
        // The name is joined to the folder on show and cleaned, so ":x.rtf" typed in /home/u
        // becomes /home/u/:x.rtf.
        const QString path = QDir::cleanPath(directory().absolutePath() + QLatin1Char('/') + files.front());
        const QFileInfo info(path);
        if (acceptMode() == AcceptOpen) {
            if (!info.isFile()) {
                QFileDialog::accept();   // says the file is not there
                return;
            }
        } else if (info.exists()) {
            // A save name that turns out to be a folder closes nothing, and the dialog stays open.
            if (info.isDir())
                return;
            // The question is asked only when overwrite confirmation is on, which showFile sets
            // from OFNOverwritePrompt; any answer but Yes keeps the dialog open.
            if (!testOption(DontConfirmOverwrite)
                && Prompts::MsgBox(QStringLiteral("%1 already exists.\r\nDo you want to replace it?").arg(files.front()),
                                   Prompts::YesNo + Prompts::Exclamation, windowTitle(), this)
                       != Prompts::Yes)
                return;
        }
        resolved = path;
        // QDialog::accept is called directly so that Qt's own handling of the ':' name is skipped;
        // showFile reads resolved afterwards.
        QDialog::accept();
    }
};

} // namespace

QStringList CommonDialog::qtFilters(const QString &filter)
{
    QStringList out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    bool namesProgram = false;
    bool hasAll = false;
    // Parts are read in pairs, description then patterns. A trailing description with no pattern
    // part is dropped, so "Text|*.txt|Odd" gives one entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString &raw : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString p = raw.trimmed();
            if (p.isEmpty())
                continue;
            // This compares the raw pattern, before case folding, with "*" and "*.*".
            if (p == QLatin1String("*") || p == QLatin1String("*.*"))
                hasAll = true;
            patterns << caseless(p);
            // For example, "ciso.exe" adds both "[cC][iI][sS][oO].[eE][xX][eE]" and
            // "[cC][iI][sS][oO]", and "*.exe" adds "*". A bare ".exe" leaves an empty stem, which
            // becomes "*".
            if (p.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
                namesProgram = true;
                const QString bare = p.left(p.size() - 4);
                patterns << (bare.isEmpty() ? QStringLiteral("*") : caseless(bare));
            }
        }
        // An entry whose pattern part is empty or blank matches every file.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // This removes repeats such as the second "*" that "*.exe;*" would produce.
        patterns.removeDuplicates();
        out << entry(parts.at(i), patterns);
    }
    // The extra entry is added once, after all the others, and not when some pattern already
    // matches everything.
    if (namesProgram && !hasAll)
        out << QStringLiteral("All files (*)");
    return out;
}

void CommonDialog::raiseCancel()
{
    // The given text replaces the generic one that describe gives for 32755.
    raiseError(CancelErrorNumber, QStringLiteral("CommonDialog"), QStringLiteral("Cancel was selected."));
}

void CommonDialog::ShowOpen()
{
    showFile(Kind::Open);
}

void CommonDialog::ShowSave()
{
    showFile(Kind::Save);
}

void CommonDialog::showFile(Kind kind)
{
    const QStringList filters = qtFilters(Filter);
    // On cancel both stay empty. The index is set only when the chosen filter is found among those
    // offered.
    std::optional<QString> chosen;
    std::optional<int> chosenIndex;

    if (Prompts::testMode()) {
        // The record holds the properties as they were before the answer is applied, together with
        // the converted filters.
        seam().shown.append(Shown{kind, DialogTitle, Filter, filters, FilterIndex, FileName,
                                  InitDir, Flags, CancelError, Color, currentFont()});
        const Answer a = nextAnswer();
        if (!a.cancel) {
            chosen = a.fileName;
            // An answer with no filterIndex leaves FilterIndex as it is.
            chosenIndex = a.filterIndex;
        }
    } else {
        FileDialog dlg(m_owner, DialogTitle);
        dlg.setOptions(QFileDialog::HideNameFilterDetails | QFileDialog::DontUseNativeDialog);
        dlg.setAcceptMode(kind == Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        if (kind == Kind::Open)
            dlg.setFileMode((Flags & OFNAllowMultiselect) ? QFileDialog::ExistingFiles
                                                          : QFileDialog::ExistingFile);
        else
            dlg.setFileMode(QFileDialog::AnyFile);
        if (kind == Kind::Save && !(Flags & OFNOverwritePrompt))
            dlg.setOption(QFileDialog::DontConfirmOverwrite);
        if (!filters.isEmpty()) {
            dlg.setNameFilters(filters);
            // FilterIndex is 1-based; a value outside the list, such as 0, or 5 with three
            // entries, selects the first entry.
            dlg.selectNameFilter(filters.value(FilterIndex - 1, filters.front()));
        }
        if (!DefaultExt.isEmpty())
            dlg.setDefaultSuffix(DefaultExt);
        QString dir = InitDir;
        // With no InitDir, an absolute pre-filled name supplies its folder; a relative name, or a
        // folder that does not exist, leaves the dialog where Qt opens it.
        if (dir.isEmpty() && !FileName.isEmpty() && QFileInfo(FileName).isAbsolute())
            dir = QFileInfo(FileName).absolutePath();
        if (!dir.isEmpty() && QFileInfo(dir).isDir())
            dlg.setDirectory(dir);
        if (!FileName.isEmpty())
            dlg.selectFile(FileName);
        ProgramLook::prepareDialog(&dlg, m_owner);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
            // resolved is set only for a ':' name; otherwise the first selected file is taken, so
            // a multiselect returns only the first.
            chosen = dlg.resolved.isEmpty() ? dlg.selectedFiles().front() : dlg.resolved;
            // The index is found by matching the filter text against the same list the dialog was
            // given.
            const qsizetype at = filters.indexOf(dlg.selectedNameFilter());
            if (at >= 0)
                chosenIndex = int(at) + 1;
        }
    }

    if (!chosen) {
        // Both names are cleared before any throw, so the caller sees an empty FileName whether or
        // not CancelError is set.
        FileName.clear();
        FileTitle.clear();
        if (CancelError)
            raiseCancel();
        return;
    }
    FileName = *chosen;
    // FileTitle is the part after the last separator, for example "b.txt" for /a/b.txt.
    FileTitle = QFileInfo(FileName).fileName();
    if (chosenIndex)
        FilterIndex = *chosenIndex;
}

void CommonDialog::ShowColor()
{
    std::optional<std::uint32_t> chosen;
    if (Prompts::testMode()) {
        seam().shown.append(Shown{Kind::Color, DialogTitle, Filter, {}, FilterIndex, FileName,
                                  InitDir, Flags, CancelError, Color, currentFont()});
        const Answer a = nextAnswer();
        // An answer that is not cancelled but has no colour keeps the current Color, like pressing
        // OK without a change.
        if (!a.cancel)
            chosen = a.color.value_or(Color);
    } else {
        QColorDialog dlg(WinColor::toQColor(Color), m_owner);
        if (!DialogTitle.isEmpty())
            dlg.setWindowTitle(DialogTitle);
        dlg.setOption(QColorDialog::DontUseNativeDialog);
        ProgramLook::prepareDialog(&dlg, m_owner);
        if (dlg.exec() == QDialog::Accepted)
            chosen = WinColor::fromQColor(dlg.selectedColor());
    }
    if (!chosen) {
        if (CancelError)
            raiseCancel();
        return;
    }
    Color = *chosen;
}

QFont CommonDialog::currentFont() const
{
    QFont f(FontName);
    // A size of 0 or less leaves Qt's default point size.
    if (FontSize > 0)
        f.setPointSizeF(FontSize);
    f.setBold(FontBold);
    f.setItalic(FontItalic);
    f.setUnderline(FontUnderline);
    f.setStrikeOut(FontStrikethru);
    return f;
}

namespace {

// The face of `family` that is bold and italic as asked, nearest to the normal or bold weight:
// the font dialog, given no face, picks one of its own ("Oblique" for a plain font).
QString faceFor(const QString &family, bool bold, bool italic)
{
    QString best;
    int bestScore = std::numeric_limits<int>::max();
    // Faces whose italic or weight class differ from what is asked are skipped. Among the rest,
    // the score is the weight distance times 100 plus the length of the face name, so weight
    // decides first and the shorter name wins a tie: "Bold" beats "Bold Condensed". An unknown
    // family, or no matching face, gives "".
    for (const QString &face : QFontDatabase::styles(family)) {
        const QFont f = QFontDatabase::font(family, face, 12);
        if ((f.style() != QFont::StyleNormal) != italic || (f.weight() >= QFont::DemiBold) != bold)
            continue;
        const int score = std::abs(f.weight() - (bold ? QFont::Bold : QFont::Normal)) * 100 + int(face.size());
        if (score < bestScore) {
            bestScore = score;
            best = face;
        }
    }
    return best;
}

} // namespace

void CommonDialog::ShowFont()
{
    QFont given = currentFont();
    const QString face = faceFor(given.family(), FontBold, FontItalic);
    // With no matching face, the font keeps only its bold and italic flags.
    if (!face.isEmpty())
        given.setStyleName(face);
    std::optional<QFont> chosen;
    QFontDialog dlg(given, m_owner);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    // What the dialog shows of `given`: what OK gives when the user changes nothing.
    const QFont shown = dlg.currentFont();
    if (Prompts::testMode()) {
        seam().shown.append(Shown{Kind::Font, DialogTitle, Filter, {}, FilterIndex, FileName,
                                  InitDir, Flags, CancelError, Color, currentFont()});
        const Answer a = nextAnswer();
        if (!a.cancel) {
            // The change starts from what the dialog shows, not from the properties, as it would
            // for a user.
            QFont font = shown;
            if (a.fontChange)
                a.fontChange(font);
            if (font != shown) {
                // The user picks the face of the family that is bold and italic as asked.
                if (font.family() != shown.family() || font.bold() != shown.bold() || font.italic() != shown.italic())
                    font.setStyleName(faceFor(font.family(), font.bold(), font.italic()));
                // Setting the font on the unshown dialog and reading it back limits the answer to
                // what that dialog can hold.
                dlg.setCurrentFont(font);
            }
            chosen = dlg.currentFont();
        }
    } else {
        if (!DialogTitle.isEmpty())
            dlg.setWindowTitle(DialogTitle);
        ProgramLook::prepareDialog(&dlg, m_owner);
        if (dlg.exec() == QDialog::Accepted)
            chosen = dlg.selectedFont();
    }
    if (!chosen) {
        if (CancelError)
            raiseCancel();
        return;
    }
    // FontChanged is reset here, so it describes this dialog alone; a cancel returns earlier and
    // leaves the previous value.
    FontChanged = 0;
    // Each field is compared with what the dialog showed, not with the properties. For example,
    // FontSize 8.25 shown as 8 and left alone is not written back, so FontSize stays 8.25.
    if (chosen->family() != shown.family()) {
        FontName = chosen->family();
        FontChanged |= FontFieldName;
    }
    // A chosen size of 0 or less is ignored, and qFuzzyCompare keeps a size that differs only by
    // rounding from being flagged.
    if (chosen->pointSizeF() > 0 && !qFuzzyCompare(chosen->pointSizeF(), shown.pointSizeF())) {
        FontSize = chosen->pointSizeF();
        FontChanged |= FontFieldSize;
    }
    // The property and its bit change only when the dialog's value differs, so turning bold on
    // sets FontBold and bit 0x4.
    const auto flag = [this](bool now, bool was, bool &property, FontField field) {
        if (now != was) {
            property = now;
            FontChanged |= field;
        }
    };
    flag(chosen->bold(), shown.bold(), FontBold, FontFieldBold);
    flag(chosen->italic(), shown.italic(), FontItalic, FontFieldItalic);
    flag(chosen->underline(), shown.underline(), FontUnderline, FontFieldUnderline);
    flag(chosen->strikeOut(), shown.strikeOut(), FontStrikethru, FontFieldStrikethru);
}

QString &CommonDialog::lastFolder()
{
    // One folder for the whole program, shared by every owner and every CommonDialog.
    static QString folder;
    return folder;
}

QString CommonDialog::folderToStart(const QString &given)
{
    // The folder in use: the one given, else the one chosen last, else the home folder.
    for (const QString &candidate : {given, lastFolder()}) {
        // A given path that is not an existing folder falls through to the last folder chosen.
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            return candidate;
    }
    return QDir::homePath();
}

QString CommonDialog::browseForFolder(QWidget *owner, const QString &prompt, const QString &startFolder)
{
    if (Prompts::testMode()) {
        // Test mode records only the kind, the prompt and the start folder; the other Shown fields
        // keep their defaults.
        Shown s;
        s.kind = Kind::Folder;
        s.title = prompt;
        s.initDir = startFolder;
        seam().shown.append(s);
        const Answer a = nextAnswer();
        if (!a.cancel)
            lastFolder() = a.fileName;
        return a.cancel ? QString() : a.fileName;
    }
    const QString start = folderToStart(startFolder);
    if (!owner)
        owner = QApplication::activeWindow();
    QFileDialog dlg(owner, prompt.isEmpty() ? Prompts::appTitle() : prompt, start);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    ProgramLook::prepareDialog(&dlg, owner);
    // A cancel leaves lastFolder unchanged.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    lastFolder() = dlg.selectedFiles().front();
    return lastFolder();
}

void CommonDialog::queueFileName(const QString &path, std::optional<int> filterIndex)
{
    Answer a;
    a.cancel = false;
    a.fileName = path;
    a.filterIndex = filterIndex;
    // An answer goes to whichever dialog runs next, of any kind. A file answer reaching the colour
    // dialog carries no colour, so Color is kept.
    seam().answers.push_back(a);
}

void CommonDialog::queueColor(std::uint32_t color)
{
    Answer a;
    a.cancel = false;
    a.color = color;
    seam().answers.push_back(a);
}

void CommonDialog::queueFont(const QFont &font)
{
    queueFontChange([font](QFont &shown) {
        shown.setFamily(font.family());
        shown.setPointSizeF(font.pointSizeF());
        shown.setBold(font.bold());
        shown.setItalic(font.italic());
        shown.setUnderline(font.underline());
        shown.setStrikeOut(font.strikeOut());
    });
}

void CommonDialog::queueFontChange(const std::function<void(QFont &)> &change)
{
    Answer a;
    a.cancel = false;
    // An empty function is replaced by one that does nothing, so the answer means OK with nothing
    // changed.
    a.fontChange = change ? change : [](QFont &) {};
    seam().answers.push_back(a);
}

void CommonDialog::queueCancel()
{
    // A default Answer has cancel set to true.
    seam().answers.push_back(Answer{});
}

void CommonDialog::queueAnswer(const Answer &answer)
{
    seam().answers.push_back(answer);
}

const QList<CommonDialog::Shown> &CommonDialog::shown()
{
    return seam().shown;
}

void CommonDialog::reset()
{
    seam().answers.clear();
    // Only the seam is cleared; lastFolder keeps its value across reset.
    seam().shown.clear();
}
