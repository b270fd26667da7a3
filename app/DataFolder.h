#pragma once

#include "platform/files/FolderItem.h"
#include "platform/files/ProtectedFiles.h"

// Where the program keeps its files. Each place is looked up by name at the moment of use,
// so a Documents folder that changes while the program runs is followed.
namespace TidemarkFiles {

// Documents/Tidemark: holds the store and the data file.
platform::FolderItem dataFolder();
// Documents/Tidemark/Tidemark.sqlite: the reading store.
platform::FolderItem storeFile();
// Documents/Tidemark/Tidemark.dta: the user's name and date of birth.
platform::FolderItem dataFile();

// The sentence the ways of putting a backup back end with: the files SQLite may have left beside
// the store, which would be applied to the backup copied over it, are deleted first.
QString leftoversToDeleteText();

// The store, the files SQLite keeps beside it, and the data file, each with the message a save
// aimed at it shows: no save the program makes may replace them. Empty when there is no
// Documents folder.
platform::ProtectedFiles protectedFiles();

// The folder of the files that ship with the program (the pictures and the template store).
platform::FolderItem resourcesFolder();
// resources/Tidemark.sqlite: the empty store a first start copies.
platform::FolderItem templateStore();

// Tests only: makes resourcesFolder() answer folder; a null item goes back to the real one.
void setResourcesFolderForTesting(const platform::FolderItem& folder);

} // namespace TidemarkFiles
