#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

// The file list (`File1`): the normal files of one folder whose names match `Pattern`
// ("*.iso;*.cso", without regard to letter case), sorted by name without regard to case.
// Hidden files (".name") are not listed.
class FileListBox : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Path READ path WRITE setPath NOTIFY PathChange)
    Q_PROPERTY(QString Pattern READ pattern WRITE setPattern)
public:
    explicit FileListBox(QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Lists that folder. A folder that does not exist or may not be read raises AppException 76
    // and the list stays as it was.
    void setPath(const QString &path);

    QString pattern() const { return m_pattern; }
    // Takes effect at once.
    void setPattern(const QString &pattern);

    // Reads the folder again.
    Q_INVOKABLE void refresh();

    int listCount() const { return count(); }
    QString list(int index) const;

signals:
    void PathChange();

private:
    void fill();

    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};
