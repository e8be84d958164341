#pragma once
// One running reader per collection and user: a lock file named after the collection title, in the
// user's runtime folder beside the running reader's socket, so that another user of the machine
// runs the same collection side by side. A lock left by a process that died is taken over.
#include <QLockFile>
#include <QString>

#include <memory>

namespace platform {

class TSingleInstance {
public:
    explicit TSingleInstance(const QString &title);
    ~TSingleInstance();

    // What the lock and the running instance's message channel are named after.
    static QString Key(const QString &title);
    // The path of a file of this user named name: in the runtime folder (the user's alone), or
    // without one in the temporary folder with the user's id in the name.
    static QString UserFilePath(const QString &name);

    // True when this process now holds the lock; false when another live instance holds it.
    bool TryAcquire();
    QString LockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
