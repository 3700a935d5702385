#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The program's on-demand libraries (the media player, the web fetches): found beside the
// program, in the build's bin/ or under <libdir>/quorvane (AppPaths::pluginCandidates) and loaded
// the first time they are wanted, so that the program starts without their Qt modules.
namespace PluginLibrary {

// The root object of the first candidate of `fileName` that loads and that `accepts`; nullptr
// when none does, and then `failures` holds one line per candidate that was there but did not
// load ("<path>: <why>", `wrongKind` for a library whose root object is refused). Empty failures
// with a nullptr: the library is not installed.
QObject *load(const QString &fileName, const std::function<bool(QObject *)> &accepts, const QString &wrongKind,
              QStringList *failures);

// One library, tried once (again after a test names another file) and kept loaded. `what` names
// it for the user ("The media player"), `consequence` says what its absence means.
template <class Interface>
class OnDemand
{
public:
    OnDemand(QString fileName, QString what, QString consequence)
        : m_defaultName(fileName), m_fileName(std::move(fileName)), m_what(std::move(what)),
          m_consequence(std::move(consequence))
    {
    }

    // The library's entry; nullptr when it is missing or does not load, and then `problem` (when
    // given) says so in words a user can act on.
    Interface *get(QString *problem)
    {
        if (!m_tried) {
            m_tried = true;
            QStringList failures;
            QObject *root = load(
                m_fileName, [](QObject *o) { return qobject_cast<Interface *>(o) != nullptr; },
                QStringLiteral("not %1").arg(m_what.toLower()), &failures);
            m_loaded = root ? qobject_cast<Interface *>(root) : nullptr;
            if (!m_loaded)
                m_problem = failures.isEmpty()
                    ? QStringLiteral("%1 (%2) is not installed: %3.").arg(m_what, m_fileName, m_consequence)
                    : QStringLiteral("%1 could not be loaded. %2").arg(m_what, failures.join(QStringLiteral("; ")));
        }
        if (!m_loaded && problem)
            *problem = m_problem;
        return m_loaded;
    }

    // Tests: looks for a library of this file name instead ("" for the real one) and tries again.
    void setFileName(const QString &fileName)
    {
        m_fileName = fileName.isEmpty() ? m_defaultName : fileName;
        m_tried = false;
        m_loaded = nullptr;
        m_problem.clear();
    }

private:
    const QString m_defaultName;
    QString m_fileName, m_what, m_consequence, m_problem;
    Interface *m_loaded = nullptr;
    bool m_tried = false;
};

} // namespace PluginLibrary
