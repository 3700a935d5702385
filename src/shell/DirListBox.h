#pragma once

#include <QListWidget>
#include <QString>

// The folder list of the main window (`Dir1`): the current folder's ancestors from "/" down to
// it (open folders, indented by depth), then its sub-folders (closed folders, one step further
// in). A double click or Enter on an entry makes it the current folder.
//
// `Path` is the current folder. Setting it from code or by the user raises `Change` when it
// differs from the folder before; a folder that does not exist or may not be read raises
// AppException 76 ("Path not found") and nothing changes. Hidden folders (".name") are not
// listed, as with the file list.
class DirListBox : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Path READ path WRITE setPath NOTIFY Change)
public:
    explicit DirListBox(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Absolute, or relative to the current folder.
    void setPath(const QString &path);

    // Reads the current folder's sub-folders again.
    Q_INVOKABLE void refresh();

    // The sub-folders of the current folder (full paths), as listed.
    int listCount() const { return int(m_children.size()); }
    QString list(int index) const { return m_children.value(index); }

    // The entry of a folder in the list, nullptr when it is not shown.
    QListWidgetItem *itemOf(const QString &folder) const;

    // `path` (absolute, or relative to `base`) as a clean absolute path, when it names a folder
    // that may be listed; else AppException 76 raised from `source`.
    static QString listableFolder(const QString &base, const QString &path, const QString &source);

signals:
    void Change();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void rebuild();
    void open(QListWidgetItem *item);

    QString m_path;
    QStringList m_children;
};
