#include "MainAccess.h"

#include "AppError.h"
#include "Forms.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMetaMethod>
#include <QTreeWidget>
#include <QWidget>

namespace MainAccess {

namespace {

QObject *child(const char *name)
{
    QWidget *main = form();
    return main ? main->findChild<QObject *>(QLatin1String(name)) : nullptr;
}

bool hasMethod(const QObject *o, const char *signature)
{
    return o && o->metaObject()->indexOfMethod(signature) >= 0;
}

// A text a control offers as an invokable getter or as a property.
QString textOf(QObject *o, const char *getter, const char *property)
{
    if (!o)
        return QString();
    QString value;
    if (hasMethod(o, (QByteArray(getter) + "()").constData())) {
        QMetaObject::invokeMethod(o, getter, Q_RETURN_ARG(QString, value));
        return value;
    }
    return o->property(property).toString();
}

void setTextOf(QObject *o, const char *setter, const char *property, const QString &value)
{
    if (!o)
        return;
    if (hasMethod(o, (QByteArray(setter) + "(QString)").constData()))
        QMetaObject::invokeMethod(o, setter, Q_ARG(QString, value));
    else
        o->setProperty(property, value);
}

} // namespace

QWidget *form()
{
    return qobject_cast<QWidget *>(Forms::get(QStringLiteral("frmMain")));
}

QString folder()
{
    return textOf(child("Dir1"), "path", "Path");
}

void setFolder(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        raiseError(AppError::PathNotFound, QStringLiteral("Quorvane"));
    QObject *drives = child("Drive1");
    if (drives && hasMethod(drives, "driveFor(QString)")) {
        QString root;
        QMetaObject::invokeMethod(drives, "driveFor", Q_RETURN_ARG(QString, root), Q_ARG(QString, info.absoluteFilePath()));
        if (!root.isEmpty())
            setTextOf(drives, "setDrive", "Drive", root);
    }
    setTextOf(child("Dir1"), "setPath", "Path", info.absoluteFilePath());
}

void refreshDrives()
{
    if (QObject *drives = child("Drive1"))
        QMetaObject::invokeMethod(drives, "refresh");
}

void refreshList()
{
    if (QWidget *main = form())
        QMetaObject::invokeMethod(main, "Dir1_Change");
}

QTreeWidget *list()
{
    return qobject_cast<QTreeWidget *>(child("ListView1"));
}

QTreeWidgetItem *selectedRow()
{
    QTreeWidget *l = list();
    QTreeWidgetItem *row = l ? l->currentItem() : nullptr;
    return row && row->isSelected() ? row : nullptr;
}

QString renameSource()
{
    const auto *label = qobject_cast<QLabel *>(child("lblReName"));
    return label ? label->text() : QString();
}

void execute()
{
    if (QWidget *main = form())
        QMetaObject::invokeMethod(main, "Execute");
}

} // namespace MainAccess
