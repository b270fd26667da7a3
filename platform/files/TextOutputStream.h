#pragma once

#include "platform/files/FolderItem.h"

#include <QString>
#include <memory>

class QSaveFile;

namespace platform {

// Writes a text file as UTF-8, all or nothing: the text goes to a temporary file beside the
// target, which replaces the target only when Close() succeeds. The file is readable and
// writable by its owner only. A stream destroyed without
// Close() still commits what was written (errors are then only logged), unless it is
// destroyed while an exception unwinds, which leaves the old file untouched.
class TextOutputStream {
public:
    ~TextOutputStream();
    TextOutputStream(const TextOutputStream&) = delete;
    TextOutputStream& operator=(const TextOutputStream&) = delete;

    // Starts a new file (replacing any file of that name when closed); raises IOException
    // when the folder cannot take it.
    static std::unique_ptr<TextOutputStream> Create(const FolderItem& file);
    // Writes the whole text to the file in one step, replacing it atomically; raises
    // IOException on failure, in which case the old file is untouched.
    static void WriteAllAtomically(const FolderItem& file, const QString& text);

    // Appends text; raises IOException when the stream is closed or the write fails.
    void Write(const QString& text);
    // Commits the file; raises IOException when it cannot be written. Closing twice does
    // nothing.
    void Close();

private:
    explicit TextOutputStream(std::unique_ptr<QSaveFile> file);
    std::unique_ptr<QSaveFile> m_file;
    int m_exceptionsAtStart = 0;
};

} // namespace platform
