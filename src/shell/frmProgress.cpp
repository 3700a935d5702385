#include "frmProgress.h"

#include "ArtPalette.h"
#include "ButtonEx.h"
#include "Forms.h"
#include "modOntop.h"
#include "SharedLook.h"
#include "TextHelpers.h"
#include "Twips.h"
#include "WinColor.h"
#include "ucFirefoxWait.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &twips,
              const QColor &colour, bool elided = false)
{
    QLabel *l = elided ? new PathLabel(text, parent) : new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(Twips::rect(twips.x(), twips.y(), twips.width(), twips.height()));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    return l;
}

// The copy details' style sheets, set when Frame1 first shows: the splash at every start never
// shows them, and a style sheet costs its parser and style the moment it is set.
class StyleWhenShown : public QObject
{
public:
    StyleWhenShown(QGroupBox *frame, QProgressBar *bar) : QObject(frame), m_frame(frame), m_bar(bar)
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_frame && event->type() == QEvent::Show) {
            m_frame->removeEventFilter(this);
            m_frame->setStyleSheet(QStringLiteral("QGroupBox { border: none; margin: 0; padding: 0; }"));
            m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: 1px solid %2; border-radius: 2px; }"
                                                "QProgressBar::chunk { background: %3; }")
                                     .arg(ArtPalette::panel().name(), ArtPalette::border().name(),
                                          ArtPalette::accent().name()));
            deleteLater();
        }
        return false;
    }

private:
    QGroupBox *m_frame;
    QProgressBar *m_bar;
};

} // namespace

frmProgress::frmProgress()
    : SkinnedForm(QLatin1String(SkinFile), DesignSize)
{
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Quorvane"));
    setWindowFlag(Qt::Tool, true); // no task-bar entry of its own
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8);
    setFont(f);
    const QColor white(Qt::white);

    lblCheck = label(this, "lblCheck", QString(), QRect(840, 165, 2085, 1175), white);
    lblCheck->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // In the regular face: the splash is the start's only text in bold, and that face would be
    // read at every start for these two words.
    QFont big = f;
    big.setPointSizeF(10);
    lblCheck->setFont(big);
    lblCheck->hide();

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFlat(true);
    Frame1->setGeometry(Twips::rect(840, 180, 2085, 1175));
    Frame1->hide();

    QFont small = f;
    small.setPointSizeF(7);
    // The captions are wider than designed: the platform's font is wider than the design's.
    Label1 = label(Frame1, "Label1", QStringLiteral("&From:"), QRect(0, 0, 600, 195), white);
    lblFrom = label(Frame1, "lblFrom", QString(), QRect(0, 210, 2080, 195), white, true);
    Label2 = label(Frame1, "Label2", QStringLiteral("&To:"), QRect(0, 400, 600, 195), white);
    lblTo = label(Frame1, "lblTo", QString(), QRect(0, 620, 2085, 195), white, true);
    // The two sizes sit either side of "<>": the source's from the left, the copied from the right.
    lbl_SizeFrom = label(Frame1, "lbl_SizeFrom", QString(), QRect(30, 840, 915, 195), QColor(128, 255, 128));
    Label6 = label(Frame1, "Label6", QStringLiteral("<>"), QRect(945, 840, 210, 195), white);
    Label6->setAlignment(Qt::AlignCenter);
    Label6->hide();
    lbl_SizeTo = label(Frame1, "lbl_SizeTo", QString(), QRect(1155, 840, 930, 195), QColor(128, 128, 255));
    lbl_SizeTo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *l : {Label1, lblFrom, Label2, lblTo, lbl_SizeFrom, Label6, lbl_SizeTo})
        l->setFont(small);
    // "&From:" and "&To:" mark their access keys, as captions of the paths they name.
    Label1->setBuddy(lblFrom);
    Label2->setBuddy(lblTo);

    ProgressBar1 = new QProgressBar(Frame1);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(Twips::rect(0, 1050, 2100, 120));
    ProgressBar1->setTextVisible(false);
    new StyleWhenShown(Frame1, ProgressBar1);

    lblSizeFrom = label(this, "lblSizeFrom", QString(), QRect(120, 1680, 75, 225), white);
    lblSizeFrom->hide();
    lblSizeTo = label(this, "lblSizeTo", QString(), QRect(240, 1680, 75, 225), white);
    lblSizeTo->hide();

    ucFirefoxWait1 = new ucFirefoxWait(this);
    ucFirefoxWait1->setObjectName(QStringLiteral("ucFirefoxWait1"));
    ucFirefoxWait1->setGeometry(Twips::rect(3060, 1095, 240, 240));
    ucFirefoxWait1->setBackColor(WinColor::fromQColor(ArtPalette::bodyBottom()));

    btn_Cancel = new ButtonEx(this);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    btn_Cancel->applySkin(QStringLiteral("cancel-15x15"));
    btn_Cancel->setCaption(QString());
    btn_Cancel->setToolTipText(QStringLiteral("Cancel"));
    btn_Cancel->move(Twips::toPx(QPoint(3240, 360)));
    btn_Cancel->setEnabled(false);
    connect(btn_Cancel, &ButtonEx::Click, this, &frmProgress::btn_Cancel_Click);
}

QString frmProgress::sizeText(const QString &count)
{
    bool ok = false;
    const double bytes = QLocale().toDouble(count, &ok);
    return ok ? FormatSize(bytes, 2, true) : QString();
}

void frmProgress::setSizeFrom(const QString &count)
{
    lblSizeFrom->setText(count);
    lbl_SizeFrom->setText(sizeText(count));
}

void frmProgress::setSizeTo(const QString &count)
{
    lblSizeTo->setText(count);
    lbl_SizeTo->setText(sizeText(count));
}

void frmProgress::Form_Load()
{
    PutON(this);
    reshape();
}

void frmProgress::btn_Cancel_Click()
{
    if (QObject *explorer = Forms::existing(QStringLiteral("frmGameApp")))
        QMetaObject::invokeMethod(explorer, "ButtonEx11_Click");
}
