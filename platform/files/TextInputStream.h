#pragma once

#include "platform/files/FolderItem.h"

#include <QString>
#include <memory>

class QFile;

namespace platform {

// Reads a text file. Text is decoded as UTF-8 (the writer writes UTF-8), or as Windows-1252
// when the file is not valid UTF-8; no line ends are changed.
class TextInputStream {
public:
    ~TextInputStream();
    TextInputStream(const TextInputStream&) = delete;
    TextInputStream& operator=(const TextInputStream&) = delete;

    // Opens the file for reading; raises IOException when it is missing or unreadable.
    static std::unique_ptr<TextInputStream> Open(const FolderItem& file);

    // Everything from the current position to the end. Raises IOException on a read error
    // or when the stream is closed.
    QString ReadAll();
    // Closes the file; further reads fail. Closing twice does nothing.
    void Close();

private:
    explicit TextInputStream(std::unique_ptr<QFile> file);
    std::unique_ptr<QFile> m_file;
};

} // namespace platform
