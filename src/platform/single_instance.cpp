#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace platform {

QString TSingleInstance::Key(const QString &title) {
    // The title may hold any character; names carry its hash.
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("quillmark-") + QString::fromLatin1(hash);
}

QString TSingleInstance::UserFilePath(const QString &name) {
#ifdef Q_OS_UNIX
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(name);
    const QString user = QString::number(getuid());
#else
    const QString user = qEnvironmentVariable("USERNAME");
#endif
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString named =
        dot < 0 ? name + QLatin1Char('-') + user : name.left(dot) + QLatin1Char('-') + user + name.mid(dot);
    return QDir(QDir::tempPath()).filePath(named);
}

TSingleInstance::TSingleInstance(const QString &title) {
    m_path = UserFilePath(Key(title) + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a dead owner makes a lock stale; a live one is never broken by age.
    m_lock->setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::TryAcquire() {
    return m_lock->isLocked() || m_lock->tryLock(0);
}

} // namespace platform
