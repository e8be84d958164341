#pragma once
// One running reader per collection: a lock file named after the collection title. A lock left by
// a process that died is taken over.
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

    // True when this process now holds the lock; false when another live instance holds it.
    bool TryAcquire();
    QString LockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
