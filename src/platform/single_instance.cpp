#include "platform/single_instance.h"

#include <QCryptographicHash>
#include <QDir>

namespace platform {

QString TSingleInstance::Key(const QString &title) {
    // The title may hold any character; names carry its hash.
    const QByteArray hash = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("quillmark-") + QString::fromLatin1(hash);
}

TSingleInstance::TSingleInstance(const QString &title) {
    m_path = QDir(QDir::tempPath()).filePath(Key(title) + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a dead owner makes a lock stale; a live one is never broken by age.
    m_lock->setStaleLockTime(0);
}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::TryAcquire() {
    return m_lock->isLocked() || m_lock->tryLock(0);
}

} // namespace platform
