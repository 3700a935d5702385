// The guide page editor: Load, the button bars, the text box's keys and selection, the outer
// scroll bar and the caret position.
#include "frmGDIPlus.h"

#include "AppError.h"
#include "AppPaths.h"
#include "ButtonEx.h"
#include "CommonDialog.h"
#include "ControlsAccessibility.h"
#include "FormDrag.h"
#include "Forms.h"
#include "Prompts.h"
#include "ReportError.h"
#include "RichTextBox.h"
#include "SettingsStore.h"
#include "ShellWindows.h"
#include "WinColor.h"
#include "frmGDIMenu.h"
#include "frmOptions.h"
#include "modOntop.h"
#include "ucSlider.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QImage>
#include <QImageReader>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Module name that btnTools_Click passes to ReportError, so its errors are reported under this
// form.
const QString kModule = QStringLiteral("GDIPlus");

// Runs one step of a handler whose errors are ignored: a failing step is skipped.
template <class Step>
void step(Step &&s)
{
    try {
        s();
    } catch (...) {
    }
}

// True only for the common dialog's cancel number, which btnTools_Click uses to let Cancel pass
// without an error box.
bool isCancel(long number)
{
    return number == CommonDialog::CancelErrorNumber;
}

// An empty path returns a null pixmap without opening a reader. An unreadable file also gives a
// null pixmap, because read() then returns a null image. Auto-transform applies the orientation
// stored in the image.
QPixmap loadPicture(const QString &path)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return QPixmap::fromImage(reader.read());
}

} // namespace

// Builds the form on its skin bitmap at the design size.
frmGDIPlus::frmGDIPlus()
    : SkinnedForm(QStringLiteral("images/background-gdiplus.bmp"), QSize(DesignWidth, DesignHeight))
{
    setObjectName(QStringLiteral("frmGDIPlus"));
    setWindowTitle(QStringLiteral("PNG Imager"));
    setAccessibleName(QStringLiteral("PNG Imager"));
    // Must come before the connections below, which dereference RichTextBox1 and VScroll1.
    buildControls();
    // Dragged or moved off the screen (by the program's drag or the window manager's), it comes
    // back once it rests.
    ShellWindows::keepOnScreenAfterMoves(this, 250);

    // The text box's events are routed to the VB-style handlers further down, which keep the
    // menus, the position label and the outer scroll bar in step with the caret.
    connect(RichTextBox1, &RichTextBox::Change, this, &frmGDIPlus::RichTextBox1_Change);
    connect(RichTextBox1, &RichTextBox::KeyDown, this, &frmGDIPlus::RichTextBox1_KeyDown);
    connect(RichTextBox1, &RichTextBox::KeyUp, this, &frmGDIPlus::RichTextBox1_KeyUp);
    connect(RichTextBox1, &RichTextBox::MouseDown, this, &frmGDIPlus::RichTextBox1_MouseDown);
    connect(RichTextBox1, &RichTextBox::MouseUp, this, &frmGDIPlus::RichTextBox1_MouseUp);
    connect(RichTextBox1, &RichTextBox::SelChange, this, &frmGDIPlus::RichTextBox1_SelChange);
    // A long text is laid out behind the editing: the scroll bar's range follows when it is.
    connect(RichTextBox1, &RichTextBox::layoutSettled, this, [this] { step([&] { SetUpRTB2(); }); });
    // Pictures left out of an opened project or a paste: one message says which.
    connect(RichTextBox1, &RichTextBox::PicturesLeftOut, this, [this](const QString &what) {
        // The form is the parent, so the message stands over the editor.
        Prompts::MsgBox(what, Prompts::OKOnly + Prompts::Exclamation, QStringLiteral("Quorvane: Guide+"), this);
    });
    // A value change only scrolls the text while the bar has the focus (see VScroll1_Change). A
    // drag of the slider always scrolls it.
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmGDIPlus::VScroll1_Change);
    connect(VScroll1, &QScrollBar::sliderMoved, this, &frmGDIPlus::VScroll1_Scroll);
    // Clicking the bar gives it the focus, as a scroll bar of the platform did.
    VScroll1->setFocusPolicy(Qt::StrongFocus);
    // The filter on the bar tracks its focus in scrollBarActive.
    VScroll1->installEventFilter(this);
    // The filter on the text box catches the menu key and Shift+F10 before the box sees them.
    RichTextBox1->installEventFilter(this);
    followSettings();
}

frmGDIPlus::~frmGDIPlus() = default;

// The corners table holds the overlay's four positions, indexed 0 to 3. A change to opt_Image_N
// maps to index N by enum arithmetic, so those fields must stay contiguous. For example,
// opt_Image_2 moves the overlay to (0, 96). Only ticking an option moves the overlay; unticking
// leaves it where it is.
void frmGDIPlus::followSettings()
{
    using Field = AppSettings::Field;
    const AppSettings &s = AppSettings::get();
    static const QPoint corners[] = {{0, 0}, {255, 0}, {0, 96}, {255, 96}};
    // A page made again shows the counter and the corner as they are now; the design's corner
    // (top right) leaves the overlay at its design place until a corner is chosen.
    lblPNGCount->setText(QString::number(s.ucCounter));
    if (const int corner = s.overlayCorner(); corner >= 0 && corner != 1)
        imgTop_Corner->move(corners[corner]);
    // The form is the connection's context, so the handler stops when the form is destroyed.
    connect(&s, &AppSettings::changed, this, [this, &s](Field field) {
        if (field == Field::ucCounter) {
            lblPNGCount->setText(QString::number(s.ucCounter));
        } else if (int(field) >= int(Field::opt_Image_0) && int(field) <= int(Field::opt_Image_3)) {
            const int corner = int(field) - int(Field::opt_Image_0);
            if (s.opt_Image[std::size_t(corner)])
                imgTop_Corner->move(corners[corner]);
        } else if (field == Field::lblPNGDefault) {
            // The settings window's picker shows its picture as the page's background at once.
            step([&] { m_pic[0]->setPixmap(loadPicture(s.lblPNGDefault)); });
        }
    });
    frmOptions::followOpacity(this, 4);
}

// get and existing both look the form up by the object name set in the constructor.
frmGDIPlus *frmGDIPlus::get()
{
    return Forms::get<frmGDIPlus>(QStringLiteral("frmGDIPlus"));
}

frmGDIPlus *frmGDIPlus::existing()
{
    return Forms::existing<frmGDIPlus>(QStringLiteral("frmGDIPlus"));
}

frmGDIMenu *frmGDIPlus::menus() const
{
    return frmGDIMenu::get();
}

// Without m_popupUnder the menu form places the menu itself. Otherwise the menu opens at the
// bottom-left corner of that control, in screen coordinates.
void frmGDIPlus::popup(const char *menuName)
{
    frmGDIMenu *m = menus();
    if (!m)
        return;
    QMenu *menu = m->menuNamed(QLatin1String(menuName));
    if (!menu)
        return;
    if (!m_popupUnder) {
        m->popup(menu);
        return;
    }
    ControlsAccessibility::popupFromKeyboard(menu, m_popupUnder->mapToGlobal(QPoint(0, m_popupUnder->height())));
}

// --- Load, Resize, dragging ---

void frmGDIPlus::Form_Load()
{
    // Cleared first so that setting the bar to 0 below cannot scroll the text through
    // VScroll1_Change.
    scrollBarActive = false;
    const AppSettings &settings = AppSettings::get();
    step([&] {
        if (settings.Check4.ticked())
            PutON(this);
    });
    step([&] { VScroll1->setValue(0); });
    step([&] {
        // When the selection's colour has no value, the colour button keeps its current colour.
        if (const auto c = RichTextBox1->SelColor()) {
            btnFile(11)->setForeColor(*c);
            btnFile(11)->setHighlightColor(*c);
        }
    });
    step([&] {
        frmGDIMenu *m = menus();
        if (!m)
            return;
        // With the default picture ticked, the transparent style lets the background picture show
        // through the text box. The load runs in its own step, so a failed load still sets the
        // menu marks and the style.
        if (settings.chkPNGDefault.ticked()) {
            // A missing picture leaves the page without one; the marks and the style stand.
            step([&] { m_pic[0]->setPixmap(loadPicture(ReadOpt(QStringLiteral("Settings"), QStringLiteral("PNG Default")))); });
            m->mnuBackGround->setChecked(true);
            m->mnuTransparent->setChecked(true);
            RichTextBox1->setExStyle(RichTextBox::WS_EX_TRANSPARENT);
        } else {
            m->mnuBackGround->setChecked(false);
            m->mnuTransparent->setChecked(false);
        }
    });
    UpdateLockLook();
    step([&] { reshape(); });
}

void frmGDIPlus::applyOpacity()
{
    step([&] { frmOptions::applyOpacity(this, 4); });
}

// Opacity is reapplied after every resize and every show.
void frmGDIPlus::resizeEvent(QResizeEvent *event)
{
    SkinnedForm::resizeEvent(event);
    applyOpacity();
}

void frmGDIPlus::showEvent(QShowEvent *event)
{
    SkinnedForm::showEvent(event);
    applyOpacity();
}

// If the user cancels, or a chosen save does not go through, the close is ignored and the window
// stays.
void frmGDIPlus::closeEvent(QCloseEvent *event)
{
    frmGDIMenu *menus = frmGDIMenu::get();
    if (menus && !menus->mayDiscard(QStringLiteral("Form_QueryUnload"))) {
        event->ignore();
        return;
    }
    SkinnedForm::closeEvent(event);
}

// childAt returns null on the bare window, so presses there drag the window.
void frmGDIPlus::mousePressEvent(QMouseEvent *event)
{
    // Only the window's own surface and the project title drag; labels pass their presses on.
    QWidget *hit = childAt(event->position().toPoint());
    if (hit && hit != lblProject && hit != lblPosition && hit != lblPNGCount) {
        event->ignore();
        return;
    }
    event->accept();
    // Any press pulls a window that stands off the screen back; the left button then drags it,
    // and it comes back on the screen once it rests after the move.
    ShellWindows::keepOnScreen(this);
    if (event->button() == Qt::LeftButton)
        FormDrag(this, event->globalPosition().toPoint());
}

// Returning true consumes the key, so the text box never acts on the menu key or on Shift+F10.
bool frmGDIPlus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == RichTextBox1 && event->type() == QEvent::KeyPress) {
        // The menu key and Shift+F10 open the Edit menu at the caret, as a right click does.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            if (frmGDIMenu *m = menus())
                ControlsAccessibility::popupFromKeyboard(
                    m->mnuEdit, RichTextBox1->viewport()->mapToGlobal(RichTextBox1->cursorRect().bottomLeft()));
            return true;
        }
    }
    // scrollBarActive is true only while the bar holds the focus. Scroll-bar values set by code
    // while the text is being edited therefore do not move the text.
    if (watched == VScroll1) {
        if (event->type() == QEvent::FocusIn)
            scrollBarActive = true;
        else if (event->type() == QEvent::FocusOut)
            scrollBarActive = false;
    }
    return SkinnedForm::eventFilter(watched, event);
}

// --- shared pieces ---

void frmGDIPlus::FocusText()
{
    // A hidden or disabled box is left alone, so the focus stays where it was.
    if (!RichTextBox1->isHidden() && RichTextBox1->isEnabled())
        RichTextBox1->setFocus(Qt::OtherFocusReason);
}

void frmGDIPlus::ShowProject()
{
    m_pic[0]->show();
    RichTextBox1->show();
    VScroll1->show();
    RichTextBox1->setEnabled(true);
}

void frmGDIPlus::TransparencyMessage()
{
    Prompts::MsgBox(QStringLiteral("Transparency must be set to use this feature!"),
                    Prompts::OKOnly + Prompts::Exclamation, QStringLiteral("Quorvane: Guide+"), existing());
}

// Locked shows the locked picture in red with value 0. Unlocked shows the unlocked picture in
// green with value 1.
void frmGDIPlus::UpdateLockLook()
{
    step([&] {
        ButtonEx *lock = btnFile(12);
        const bool locked = RichTextBox1->Locked();
        lock->setPicture(QPixmap(AppPaths::resource(locked ? QStringLiteral("images/gdi-locked.png")
                                                           : QStringLiteral("images/gdi-unlocked.png"))));
        lock->setToolTipText(locked ? QStringLiteral("Locked") : QStringLiteral("UnLocked"));
        lock->setAccessibleName(locked ? QStringLiteral("Locked") : QStringLiteral("UnLocked"));
        lock->setForeColor(locked ? WinColor::rgb(255, 0, 0) : WinColor::rgb(0, 255, 0));
        lock->setValue(locked ? 0 : 1);
    });
}

// The order matters. State is saved, the selection and caret are removed, the scroll positions are
// put back, the page is rendered, and everything is restored. The result becomes m_pic[1]'s
// picture.
void frmGDIPlus::PicCapture()
{
    // The page as it shows, drawn off screen into the buffer: back colour, background picture,
    // overlay and text, and nothing that happens to lie over the window. The caret and the
    // selection's highlight are editing marks, not part of the page.
    QImage shot(PageWidth, PageHeight, QImage::Format_RGB32);
    // The fill comes first, so areas with no picture or text come out in the page's back colour.
    shot.fill(WinColor::toQColor(m_pic[0]->BackColor(), m_pic[0]->palette()));
    {
        // The signal blocker keeps the temporary cursor from firing SelChange and Change, so the
        // menus, buttons and scroll range never see it.
        const QSignalBlocker quiet(RichTextBox1);
        QScrollBar *down = RichTextBox1->verticalScrollBar();
        QScrollBar *across = RichTextBox1->horizontalScrollBar();
        const int top = down->value(), left = across->value();
        const QTextCursor kept = RichTextBox1->textCursor();
        const int caretWidth = RichTextBox1->cursorWidth();
        QTextCursor plain = kept;
        plain.clearSelection();
        RichTextBox1->setTextCursor(plain);
        RichTextBox1->setCursorWidth(0);
        // Moving the cursor may scroll the text to it: the page stays where the user left it.
        down->setValue(top);
        across->setValue(left);
        m_pic[0]->render(&shot, QPoint(), QRegion(0, 0, PageWidth, PageHeight));
        RichTextBox1->setCursorWidth(caretWidth);
        RichTextBox1->setTextCursor(kept);
        // Restoring the kept cursor may scroll again, so the positions are set a second time.
        down->setValue(top);
        across->setValue(left);
    }
    m_pic[1]->setPixmap(QPixmap::fromImage(shot));
}

// --- the top bar ---

void frmGDIPlus::btnFile_MouseDown(int, int, int, float, float)
{
    // Pressing a bar button hands the focus straight back to the text.
    step([&] { FocusText(); });
}

// Button 1 is the left button and button 2 the right. The menu buttons (0 to 5) only react to the
// left button, and all but File and Help need the text shown.
void frmGDIPlus::btnFile_MouseUp(int index, int button, int, float, float)
{
    step([&] { FocusText(); });
    const bool left = button == 1;
    const bool textShown = !RichTextBox1->isHidden();
    frmGDIMenu *m = menus();
    if (!m)
        return;
    // The menu check is the source of truth here. It is flipped first, then its new state is
    // written to the selection, whatever the selection held before.
    auto toggle = [&](QAction *item, auto setter) {
        step([&] {
            item->setChecked(!item->isChecked());
            (RichTextBox1->*setter)(item->isChecked());
        });
    };
    auto alignment = [&](int a) {
        if (textShown)
            step([&] { RichTextBox1->setSelAlignment(a); });
    };
    // The left button changes the selection's size. The right button changes the whole box's font
    // and the document's default font, and refuses results under 1 point. For example, a 2-point
    // font minus 2 gives 0, so the font stays at 2.
    auto fontSize = [&](float delta) {
        if (!textShown)
            return;
        step([&] {
            if (left) {
                if (const auto size = RichTextBox1->SelFontSize())
                    RichTextBox1->setSelFontSize(*size + delta);
            } else if (button == 2) {
                QFont f = RichTextBox1->font();
                const double size = f.pointSizeF() + delta;
                if (size >= 1.0) {
                    f.setPointSizeF(size);
                    RichTextBox1->setFont(f);
                    RichTextBox1->document()->setDefaultFont(f);
                }
            }
        });
    };
    switch (index) {
    case 0:
        if (left)
            popup("mnuFile");
        break;
    case 1:
        if (left && textShown)
            popup("mnuEdit");
        break;
    case 2:
        // The Format menu's font item is relabelled with the selection's font before the menu
        // opens.
        if (left && textShown) {
            step([&] {
                if (const auto name = RichTextBox1->SelFontName())
                    m->mnuDialog->setText(*name);
            });
            popup("mnuFormat");
        }
        break;
    case 3:
        if (left && textShown)
            popup("mnuInsert");
        break;
    case 4:
        if (left && textShown)
            popup("mnuTools");
        break;
    case 5:
        if (left)
            popup("mnuHelp");
        break;
    case 6:
        alignment(0);
        break;
    case 7:
        alignment(2);
        break;
    case 8:
        alignment(1);
        break;
    case 9:
        fontSize(2);
        break;
    case 10:
        fontSize(-2);
        break;
    case 11:
        if (textShown) {
            step([&] {
                frmOptions *options = frmOptions::instance();
                // CancelError makes ShowColor throw on Cancel. The step swallows that throw, which
                // skips the colour and button updates.
                CommonDialog &dlg = options->CDialog1;
                dlg.CancelError = true;
                dlg.DialogTitle = QStringLiteral("Font Color");
                dlg.Flags = CommonDialog::CCFullOpen;
                if (const auto c = RichTextBox1->SelColor())
                    dlg.Color = *c;
                // Cancel leaves the text and the buttons as they were.
                dlg.ShowColor();
                RichTextBox1->setSelColor(dlg.Color);
                // Button 16 takes the chosen colour too, so a later click on it reapplies that
                // colour.
                for (int i : {11, 16}) {
                    btnFile(i)->setForeColor(dlg.Color);
                    btnFile(i)->setHighlightColor(dlg.Color);
                }
            });
            step([&] { FocusText(); });
        }
        break;
    case 12:
        step([&] { RichTextBox1->setLocked(!RichTextBox1->Locked()); });
        UpdateLockLook();
        break;
    case 13:
        toggle(m->mnuBold, &RichTextBox::setSelBold);
        break;
    case 14:
        toggle(m->mnuItalic, &RichTextBox::setSelItalic);
        break;
    case 15:
        toggle(m->mnuUnderline, &RichTextBox::setSelUnderline);
        break;
    case 16:
        // Button 16 applies its own colour to the selection, without a dialog.
        step([&] { RichTextBox1->setSelColor(btnFile(16)->ForeColor()); });
        step([&] { FocusText(); });
        break;
    default:
        break;
    }
}

// --- the left column ---

void frmGDIPlus::btnTools_Click(int index)
{
    // Unlike the top bar, this handler's steps share one try block, so an error in one step ends
    // the click.
    if (RichTextBox1->isHidden())
        return;
    try {
        FocusText();
        frmGDIMenu *m = menus();
        if (index == 0) {
            // The background colour is only offered while the Transparent menu item is checked.
            if (!m || !m->mnuTransparent->isChecked()) {
                TransparencyMessage();
                return;
            }
            CommonDialog &dlg = frmOptions::instance()->CDialog1;
            dlg.CancelError = true;
            dlg.DialogTitle = QStringLiteral("Background Color");
            dlg.Flags = CommonDialog::CCFullOpen;
            // The back colour goes through toQColor with the picture's palette and back, so the
            // dialog opens on it as a plain colour value.
            dlg.Color = WinColor::fromQColor(WinColor::toQColor(m_pic[0]->BackColor(), m_pic[0]->palette()));
            dlg.ShowColor();
            m_pic[0]->setBackColor(dlg.Color);
            FocusText();
        } else if (index == 4) {
            RichTextBox1->Refresh();
        }
    } catch (...) {
        const AppError e = errorFromCurrentException();
        if (e.number != 0 && !isCancel(e.number))
            ReportError(kModule, QStringLiteral("btnTools_Click"), e);
    }
}

void frmGDIPlus::btnTools_MouseUp(int index, int button, int, float, float)
{
    if (RichTextBox1->isHidden())
        return;
    step([&] { FocusText(); });
    // Only buttons 1 to 3 open picture menus. The transparency check comes before the button
    // check, so any button shows the message while transparency is off.
    if (index < 1 || index > 3)
        return;
    frmGDIMenu *m = menus();
    if (!m)
        return;
    if (!m->mnuTransparent->isChecked()) {
        TransparencyMessage();
        return;
    }
    if (button != 1)
        return;
    popup(index == 1 ? "mnuSmall_Image" : index == 2 ? "mnuLarge_Image" : "mnuImages");
}

// --- the text box ---

void frmGDIPlus::RichTextBox1_Change()
{
    // Only the range is refreshed here: the bar's value and lastScrollValue are kept while typing.
    step([&] { SetUpRTB2(); });
}

// keyCode is passed by reference, and setting it to 0 stops the text box from handling the key
// itself.
void frmGDIPlus::RichTextBox1_KeyDown(int &keyCode, int shift)
{
    step([&] { FocusText(); });
    step([&] {
        if (keyCode == 9) {
            // Tab writes a tab and never moves the focus.
            RichTextBox1->setSelText(QStringLiteral("\t"));
            keyCode = 0;
        } else if (keyCode == 66 && shift == 2) {
            // A style with no value leaves the selection unchanged, since it cannot be toggled.
            if (const auto b = RichTextBox1->SelBold())
                RichTextBox1->setSelBold(!*b);
        } else if (keyCode == 73 && shift == 2) {
            // Only code 73 is zeroed after its toggle. The other two toggles let the key go on to
            // the text box.
            keyCode = 0;
            if (const auto i = RichTextBox1->SelItalic())
                RichTextBox1->setSelItalic(!*i);
        } else if (keyCode == 85 && shift == 2) {
            if (const auto u = RichTextBox1->SelUnderline())
                RichTextBox1->setSelUnderline(!*u);
        }
    });
    // Runs after the key, so the label and bar reflect its effect.
    UpdatePosition();
}

void frmGDIPlus::RichTextBox1_KeyUp(int, int)
{
    UpdatePosition();
}

void frmGDIPlus::RichTextBox1_MouseDown(int button, int, int, int)
{
    // A click puts the user in the text, so later scroll-bar values set by code must not scroll
    // it.
    scrollBarActive = false;
    if (button == 2)
        popup("mnuEdit");
    UpdatePosition();
}

void frmGDIPlus::RichTextBox1_MouseUp(int, int, int, int)
{
    UpdatePosition();
}

// Syncs every style mark of the Format menu and the colour button to the new selection.
void frmGDIPlus::RichTextBox1_SelChange()
{
    scrollBarActive = false;
    frmGDIMenu *m = menus();
    if (!m)
        return;
    const struct
    {
        QAction *item;
        std::optional<bool> value;
    } marks[] = {
        {m->mnuBold, RichTextBox1->SelBold()},         {m->mnuItalic, RichTextBox1->SelItalic()},
        {m->mnuUnderline, RichTextBox1->SelUnderline()}, {m->mnuStrike, RichTextBox1->SelStrikeThru()},
        {m->mnuBullet, RichTextBox1->SelBullet()},
    };
    // A style with no value shows unchecked.
    for (const auto &mark : marks)
        mark.item->setChecked(mark.value.value_or(false));
    const auto indent = RichTextBox1->SelIndent();
    // Any non-zero indent checks the item, whether its sign is positive or negative.
    m->mnuIndent->setChecked(indent && *indent != 0);
    if (const auto name = RichTextBox1->SelFontName())
        m->mnuDialog->setText(*name);
    if (const auto c = RichTextBox1->SelColor())
        btnFile(11)->setForeColor(*c);
    UpdateLockLook();
}

// --- caret position and the outer scroll bar ---

void frmGDIPlus::UpdatePosition()
{
    step([&] {
        const int s = RichTextBox1->SelStart();
        const int line = RichTextBox1->lineFromChar(s) + 1;
        // The column is counted from what lineIndex(-1) returns. For example, with a value of 7
        // and the caret at 10, the label shows Column 4.
        const int column = s - RichTextBox1->lineIndex(-1) + 1;
        lblPosition->setText(QStringLiteral("Line: %1 -  Column: %2").arg(line).arg(column));
        // The check keeps out a line number beyond the bar's range. Because the text box has the
        // focus here, VScroll1_Change ignores this value.
        if (line - 1 >= VScroll1->minimum() && line - 1 <= VScroll1->maximum())
            VScroll1->setValue(line - 1);
    });
}

// A full reset, done after a project opens. For example, 40 lines give a range of 0 to 39, and an
// empty box gives 0 to 0. The blocker keeps setValue(0) from reaching VScroll1_Change, and
// lastScrollValue is reset to match.
void frmGDIPlus::SetUpRTB1()
{
    const int n = RichTextBox1->lineCount();
    const QSignalBlocker block(VScroll1);
    VScroll1->setMaximum(std::max(0, n - 1));
    VScroll1->setMinimum(0);
    VScroll1->setValue(0);
    lastScrollValue = 0;
}

// Like SetUpRTB1, but the value and lastScrollValue are left as they are.
void frmGDIPlus::SetUpRTB2()
{
    const int n = RichTextBox1->lineCount();
    const QSignalBlocker block(VScroll1);
    VScroll1->setMaximum(std::max(0, n - 1));
    VScroll1->setMinimum(0);
}

// Value changes scroll the text only while the bar holds the focus.
void frmGDIPlus::VScroll1_Change()
{
    if (scrollBarActive)
        VScroll1_Scroll();
}

// Scrolling is relative to the last value handled. For example, a move from 3 to 7 scrolls the
// text 4 lines, and an unchanged value scrolls nothing.
void frmGDIPlus::VScroll1_Scroll()
{
    const int v = VScroll1->value();
    if (v != lastScrollValue)
        RichTextBox1->scrollLines(v - lastScrollValue);
    lastScrollValue = v;
}
