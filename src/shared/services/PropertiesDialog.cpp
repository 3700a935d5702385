/*
 * Builds a fixed-size dialog that describes one path from a single QFileInfo. The top holds the
 * system icon and the bold name, then a rule. A right-aligned form lists type, location, size,
 * dates, owner and permissions, and a Close button ends it. Every value goes through value(), so
 * each is a mouse-selectable label with its own object name that can be found by that name.
 */
#include "PropertiesDialog.h"

#include "TextHelpers.h"

#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

namespace {

// Renders the nine owner, group and other bits in ls order, with a dash for each one that is
// missing: ReadOwner, WriteOwner, ReadGroup and ReadOther together give "rw-r--r--".
QString permissionText(QFileDevice::Permissions p)
{
    const struct
    {
        QFileDevice::Permission bit;
        char letter;
    } bits[] = {
        {QFileDevice::ReadOwner, 'r'}, {QFileDevice::WriteOwner, 'w'}, {QFileDevice::ExeOwner, 'x'},
        {QFileDevice::ReadGroup, 'r'}, {QFileDevice::WriteGroup, 'w'}, {QFileDevice::ExeGroup, 'x'},
        {QFileDevice::ReadOther, 'r'}, {QFileDevice::WriteOther, 'w'}, {QFileDevice::ExeOther, 'x'},
    };
    QString out;
    for (const auto &b : bits)
        out += (p & b.bit) ? QLatin1Char(b.letter) : QLatin1Char('-');
    return out;
}

// A label whose text can be selected and copied with the mouse but not edited, named so each field
// of the form can be looked up by object name.
QLabel *value(const QString &text, const QString &name)
{
    auto *l = new QLabel(text);
    l->setObjectName(name);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

} // namespace

PropertiesDialog::PropertiesDialog(const QString &path, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PropertiesDialog"));
    const QFileInfo info(path);
    const QLocale locale;
    setWindowTitle(info.fileName() + QStringLiteral(" Properties"));

    auto *layout = new QVBoxLayout(this);

    auto *head = new QHBoxLayout;
    auto *icon = new QLabel;
    icon->setPixmap(QFileIconProvider().icon(info).pixmap(32, 32));
    head->addWidget(icon);
    // A path that ends in a separator has an empty file name, so the whole path is shown instead.
    auto *name = value(info.fileName().isEmpty() ? path : info.fileName(), QStringLiteral("lblName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    head->addWidget(name, 1);
    layout->addLayout(head);

    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    QString type;
    // Folders get a fixed word; a file's type is the description of the MIME type the database
    // picks for it.
    if (info.isDir())
        type = tr("Folder");
    else
        type = QMimeDatabase().mimeTypeForFile(info).comment();
    form->addRow(tr("Type:"), value(type, QStringLiteral("lblType")));
    QLabel *location = value(info.absolutePath(), QStringLiteral("lblLocation"));
    location->setWordWrap(true);
    location->setMinimumWidth(260);
    form->addRow(tr("Location:"), location);
    // Folders have no size row; for a file the scaled size is followed by the exact count in the
    // locale's digit grouping, so 1536 bytes ends in "(1,536 bytes)" in an English locale.
    if (!info.isDir()) {
        const QString size = FormatSize(double(info.size())) + QStringLiteral(" (")
            + locale.toString(info.size()) + QStringLiteral(" bytes)");
        form->addRow(tr("Size:"), value(size, QStringLiteral("lblSize")));
    }
    form->addRow(tr("Modified:"),
                 value(locale.toString(info.lastModified(), QLocale::ShortFormat), QStringLiteral("lblModified")));
    form->addRow(tr("Accessed:"),
                 value(locale.toString(info.lastRead(), QLocale::ShortFormat), QStringLiteral("lblAccessed")));
    form->addRow(tr("Owner:"), value(info.owner() + QLatin1Char(':') + info.group(), QStringLiteral("lblOwner")));
    form->addRow(tr("Permissions:"), value(permissionText(info.permissions()), QStringLiteral("lblPermissions")));
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close has the reject role, so pressing it ends the dialog through reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The dialog takes its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
