#pragma once

#include <QString>
#include <memory>

namespace faulttest {

// A file system mounted for one test and unmounted when the object goes. Mounting needs root
// (and a system that allows it); each maker returns nullptr and says why when it cannot.
class ScopedMount {
public:
    ~ScopedMount();
    ScopedMount(const ScopedMount&) = delete;
    ScopedMount& operator=(const ScopedMount&) = delete;

    // An empty tmpfs of the given size at path, which must be an existing folder.
    static std::unique_ptr<ScopedMount> tmpfs(const QString& path, qint64 bytes, QString* why);
    // The folder at path made read-only in place (a read-only bind mount over itself).
    static std::unique_ptr<ScopedMount> readOnly(const QString& path, QString* why);

private:
    explicit ScopedMount(const QString& path) : m_path(path) {}
    QString m_path;
};

} // namespace faulttest
