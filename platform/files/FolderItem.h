#pragma once

#include <QString>
#include <QtGlobal>

namespace platform {

// A place in the file system, file or folder, which may or may not exist. A plain value:
// copying it copies the path. A default-made FolderItem names nothing (isNull()); code that
// needs "no file" passes std::optional<FolderItem> or a null item.
//
// Every operation that touches the disk and fails raises IOException.
class FolderItem {
public:
    FolderItem() = default;
    // The path is made absolute and cleaned (no "..", no doubled separators).
    explicit FolderItem(const QString& path);

    bool isNull() const { return m_path.isEmpty(); }

    // The item called name inside this folder (it need not exist). A name holding a path
    // separator or equal to "." / ".." is refused with IOException, so a child is always
    // directly inside its parent.
    FolderItem Child(const QString& name) const;
    // The folder that holds this item; a null item for the root.
    FolderItem Parent() const;

    // Whether the item is there; a link counts only when what it leads to is there.
    bool Exists() const;
    bool IsFolder() const;
    // Whether the item is a symbolic link, whether or not what it leads to is there.
    bool IsLink() const;
    // The place a link leads to, through any further links, which need not exist; a null item
    // when this is no link or its links go round in a circle.
    FolderItem LinkTarget() const;
    // Whether following the links of the path never ends: a link that leads, through others or
    // through itself, back round to itself.
    bool isLinkLoop() const;
    // Creates this folder, and any missing folder above it. Nothing happens when it exists. A
    // failure says what stands in the way: a file where the folder or a folder above it must
    // be, or a link that loops or leads nowhere.
    void CreateFolder() const;
    // Copies this file byte for byte. When destination is an existing folder the copy goes
    // inside it under this item's name; otherwise destination is the new file, and an
    // existing file there is replaced. The copy is written beside the target under a
    // temporary name, forced to the disk and renamed into place, so neither a failure nor a
    // power cut leaves a half file. The copy is the user's: readable and writable by its
    // owner, whatever the source's permissions.
    void CopyTo(const FolderItem& destination) const;
    // Removes the file, or the folder when it is empty.
    void Remove() const;

    // The full path in the system's own form.
    QString NativePath() const;
    // The name as the user sees it (the file name).
    QString DisplayName() const;
    // The last part of the path.
    QString Name() const;
    // Size in bytes; 0 for a missing item or a folder.
    qint64 Length() const;

    bool operator==(const FolderItem& other) const { return m_path == other.m_path; }

private:
    QString m_path;
};

} // namespace platform
