/*
 * Mounts a folder for one test, either as a tmpfs of fixed size or as a read-only bind over
 * itself, and hands back an owner whose destructor lazily unmounts it. Each maker checks for root
 * first; on refusal or a failed mount it returns nullptr and sets why.
 */
#include "ScopedMount.h"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace faulttest {

namespace {
bool mayMount(QString* why) {
    if (geteuid() == 0)
        return true;
    *why = QStringLiteral("mounting needs root");
    return false;
}

// Reads errno as it stands, so it must be called straight after the failing mount.
QString failure(const char* what) {
    return QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}
} // namespace

ScopedMount::~ScopedMount() {
    // Detached, so a file a test left open cannot keep the mount alive.
    umount2(m_path.toLocal8Bit().constData(), MNT_DETACH);
}

std::unique_ptr<ScopedMount> ScopedMount::tmpfs(const QString& path, qint64 bytes, QString* why) {
    if (!mayMount(why))
        return nullptr;
    // For bytes 262144 this gives "size=262144,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (mount("tmpfs", path.toLocal8Bit().constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
        *why = failure("mounting a tmpfs");
        return nullptr;
    }
    return std::unique_ptr<ScopedMount>(new ScopedMount(path));
}

std::unique_ptr<ScopedMount> ScopedMount::readOnly(const QString& path, QString* why) {
    if (!mayMount(why))
        return nullptr;
    const QByteArray target = path.toLocal8Bit();
    if (mount(target.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0) {
        *why = failure("a bind mount");
        return nullptr;
    }
    // Owned before the remount, so a failed remount drops it and its destructor undoes the bind.
    std::unique_ptr<ScopedMount> scoped(new ScopedMount(path));
    if (mount(nullptr, target.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        *why = failure("remounting read-only");
        return nullptr;
    }
    return scoped;
}

} // namespace faulttest
