/*
 * Tests file and folder handling on real temporary folders. It covers FolderItem paths, folder
 * creation, removal and copying with their exact error messages, and where the standard folders
 * are placed. It also covers the text streams' encoding, file modes and all-or-nothing writes, and
 * which paths are refused as protected. Copies and atomic writes are also judged by what they
 * leave in the folder, not only by the target's contents. The small helpers read, write and list
 * files with Qt directly, so the checks do not go through the code under test.
 */
#include "platform/core/RuntimeException.h"
#include "platform/files/FolderItem.h"
#include "platform/files/IOException.h"
#include "platform/files/ProtectedFiles.h"
#include "platform/files/StandardFolders.h"
#include "platform/files/TextInputStream.h"
#include "platform/files/TextOutputStream.h"
#include "support/DiskSyncRecorder.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

using platform::FolderItem;
using platform::IOException;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// contents.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// An ASSERT in a void helper ends only this helper, not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Hidden entries are listed, so leftovers whose names start with a dot appear in the comparisons.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Child builds paths without touching the disk. The resulting file does not exist, and its Length
// is 0.
TEST(FolderItem, PathsChildrenAndParents) {
    QTemporaryDir dir;
    const FolderItem root(dir.path());
    const FolderItem file = root.Child(QStringLiteral("Tidemark")).Child(QStringLiteral("Tidemark.sqlite"));
    EXPECT_EQ(file.Name(), QStringLiteral("Tidemark.sqlite"));
    EXPECT_EQ(file.DisplayName(), QStringLiteral("Tidemark.sqlite"));
    EXPECT_EQ(file.NativePath(), QDir::toNativeSeparators(dir.path() + QStringLiteral("/Tidemark/Tidemark.sqlite")));
    EXPECT_EQ(file.Parent().Parent(), root);
    EXPECT_FALSE(file.Exists());
    EXPECT_EQ(file.Length(), 0);
    // The root folder has no parent, so Parent gives a null item.
    EXPECT_TRUE(FolderItem(QStringLiteral("/")).Parent().isNull());

    // A child is always directly inside its folder.
    for (const QString& bad : {QStringLiteral(""), QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral(".")})
        EXPECT_THROW(root.Child(bad), IOException) << bad.toStdString();
}

// Each case puts something other than a usable folder at the folder's place. It checks the full
// message from CreateFolder and from copying into that folder.
TEST(FolderItem, CreateFolderAndCopyToSayWhatStandsInTheWay) {
    QTemporaryDir dir;
    const QString root = dir.path();
    writeBytes(root + QStringLiteral("/file"), "12345");
    // "loop" links to itself. "dangling" links to "gone", which is never created.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/loop"), root + QStringLiteral("/loop")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/dangling")));
    const FolderItem source(root + QStringLiteral("/file"));
    const struct {
        const char* folder; // under the temporary folder
        QString creating;   // CreateFolder's message after "Cannot create the folder <folder>: "
        QString copying;    // CopyTo's message for a file inside the folder, after "Cannot copy to <file>: "
    } cases[] = {
        {"file", "a file stands where the folder must be.", "a file stands at <folder>, where the folder must be."},
        {"file/a/b", "<root>/file is a file, where a folder must be.", "the folder does not exist."},
        {"loop", "it is a link that leads round in a loop.", "<folder> is a link that leads round in a loop."},
        {"loop/a", "<root>/loop is a link that leads round in a loop.", "the folder does not exist."},
        {"dangling", "it is a link to <root>/gone, which is not there.", "the folder does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const FolderItem folder(root + QLatin1Char('/') + QLatin1String(c.folder));
        const FolderItem target = folder.Child(QStringLiteral("copy"));
        // Fills the expected text's placeholders: <folder> with the case's native path and <root>
        // with the temporary folder.
        const auto named = [&](QString text) {
            return text.replace(QStringLiteral("<folder>"), folder.NativePath())
                .replace(QStringLiteral("<root>"), root);
        };
        try {
            folder.CreateFolder();
            ADD_FAILURE() << "created";
        } catch (const IOException& error) {
            EXPECT_EQ(error.Message.toStdString(),
                      (QStringLiteral("Cannot create the folder %1: ").arg(folder.NativePath()) + named(c.creating))
                          .toStdString());
        }
        try {
            source.CopyTo(target);
            ADD_FAILURE() << "copied";
        } catch (const IOException& error) {
            EXPECT_EQ(
                error.Message.toStdString(),
                (QStringLiteral("Cannot copy to %1: ").arg(target.NativePath()) + named(c.copying)).toStdString());
        }
    }
    // Neither failed operation created or removed anything, so only the three entries made before
    // the loop remain. QDir::System is needed for the broken links to be listed.
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
              QStringList({"dangling", "file", "loop"}));
}

// CreateFolder makes the missing parent a as well as b. On an existing folder it does nothing.
TEST(FolderItem, CreateFolderAndRemove) {
    QTemporaryDir dir;
    const FolderItem folder = FolderItem(dir.path()).Child(QStringLiteral("a")).Child(QStringLiteral("b"));
    folder.CreateFolder();
    EXPECT_TRUE(folder.Exists());
    EXPECT_TRUE(folder.IsFolder());
    folder.CreateFolder(); // an existing folder is fine

    const FolderItem file = folder.Child(QStringLiteral("f.txt"));
    writeBytes(file.NativePath(), "12345");
    EXPECT_EQ(file.Length(), 5);
    EXPECT_FALSE(file.IsFolder());
    // CreateFolder on a file throws, and Remove refuses a folder that still holds an entry.
    EXPECT_THROW(file.CreateFolder(), IOException);
    EXPECT_THROW(folder.Remove(), IOException); // not empty

    file.Remove();
    EXPECT_FALSE(file.Exists());
    // Removing something already gone throws.
    EXPECT_THROW(file.Remove(), IOException);
    folder.Remove();
    EXPECT_FALSE(folder.Exists());
}

TEST(FolderItem, CopyToFileFolderAndOverExistingFile) {
    QTemporaryDir dir;
    const FolderItem root(dir.path());
    const FolderItem source = root.Child(QStringLiteral("store.sqlite"));
    // The bytes cycle through 0 to 250 over 200000 positions, so a byte copied out of place shows
    // up in the comparison.
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(i % 251));
    writeBytes(source.NativePath(), bytes);

    const FolderItem target = root.Child(QStringLiteral("backup.sqlite"));
    // The target already holds other contents, which the copy must replace completely.
    writeBytes(target.NativePath(), "old contents");
    source.CopyTo(target);
    EXPECT_EQ(readBytes(target.NativePath()), bytes);

    const FolderItem folder = root.Child(QStringLiteral("copies"));
    folder.CreateFolder();
    // Given a folder, CopyTo puts the copy inside it under the source's name.
    source.CopyTo(folder);
    EXPECT_EQ(readBytes(folder.Child(QStringLiteral("store.sqlite")).NativePath()), bytes);
    // Nothing but the copies is left behind.
    EXPECT_EQ(entries(folder.NativePath()), QStringList{QStringLiteral("store.sqlite")});
}

// A name as long as a folder allows still gets its copy, and what a killed copy left in the
// folder (its lock died with it) goes at the next copy there; a copy still running keeps its file.
TEST(FolderItem, CopyToTheLongestNameAndWhatKilledCopiesLeft) {
    QTemporaryDir dir;
    const FolderItem root(dir.path());
    const FolderItem source = root.Child(QStringLiteral("store.sqlite"));
    writeBytes(source.NativePath(), QByteArray(100000, 's'));
    const FolderItem folder = root.Child(QStringLiteral("copies"));
    folder.CreateFolder();
    // These leftovers have the .partial- form with ten characters after the dash, some with a
    // -journal or -wal suffix. Unlocked ones go at the next copy. The .partial-notmine file does
    // not have that form and is kept.
    const QString abandoned = folder.NativePath() + QStringLiteral("/.partial-abcdefghij");
    writeBytes(abandoned, "half a copy");
    writeBytes(abandoned + QStringLiteral("-journal"), "its journal");
    writeBytes(folder.NativePath() + QStringLiteral("/.partial-0123456789-wal"), "a log whose copy is gone");
    const QString running = folder.NativePath() + QStringLiteral("/.partial-klmnopqrst");
    writeBytes(running, "a copy under way");
    writeBytes(folder.NativePath() + QStringLiteral("/.partial-notmine"), "someone else's");
    // Another copy at work holds its lock.
    const int held = ::open(QFile::encodeName(running).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_len = 1;
    ASSERT_EQ(::fcntl(held, F_OFD_SETLK, &lock), 0);

    // 255 - 7 = 248 c's plus ".sqlite" make a 255-character name, so any longer name would not fit
    // in the folder.
    const QString name = QString(255 - 7, QLatin1Char('c')) + QStringLiteral(".sqlite");
    source.CopyTo(folder.Child(name));

    EXPECT_EQ(readBytes(folder.Child(name).NativePath()), QByteArray(100000, 's'));
    // While the lock is held, the locked file and the foreign one stay. The three unlocked
    // leftovers are gone, and nothing of this copy remains besides its target.
    EXPECT_EQ(entries(folder.NativePath()), (QStringList{".partial-klmnopqrst", ".partial-notmine", name}));
    ::close(held);
    // Closing the descriptor released its lock, so this copy clears that file too.
    source.CopyTo(folder.Child(name));
    EXPECT_EQ(entries(folder.NativePath()), (QStringList{".partial-notmine", name}));
}

// A missing source, a missing target folder and a copy onto itself all throw. None of them leaves
// a file behind.
TEST(FolderItem, FailedCopyLeavesNoHalfFile) {
    QTemporaryDir dir;
    const FolderItem root(dir.path());
    const FolderItem missing = root.Child(QStringLiteral("missing.sqlite"));
    EXPECT_THROW(missing.CopyTo(root.Child(QStringLiteral("copy.sqlite"))), IOException);

    const FolderItem source = root.Child(QStringLiteral("store.sqlite"));
    writeBytes(source.NativePath(), "data");
    EXPECT_THROW(source.CopyTo(root.Child(QStringLiteral("no-such-folder")).Child(QStringLiteral("x"))), IOException);
    EXPECT_THROW(source.CopyTo(source), IOException);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("store.sqlite")});
}

TEST(FolderItem, CopyIntoUnwritableFolderKeepsTheOldTarget) {
    QTemporaryDir dir;
    const FolderItem root(dir.path());
    const FolderItem source = root.Child(QStringLiteral("store.sqlite"));
    writeBytes(source.NativePath(), "data");
    const FolderItem locked = root.Child(QStringLiteral("locked"));
    locked.CreateFolder();
    const FolderItem target = locked.Child(QStringLiteral("backup.sqlite"));
    writeBytes(target.NativePath(), "old");
    // Taking away write permission means nothing new can be created in the folder, next to the
    // target or elsewhere.
    QFile::setPermissions(locked.NativePath(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFileInfo(locked.NativePath()).isWritable())
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_THROW(source.CopyTo(target), IOException);
    // Write access comes back before the checks, which also lets the temporary folder be deleted
    // afterwards.
    QFile::setPermissions(locked.NativePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readBytes(target.NativePath()), QByteArray("old"));
    EXPECT_EQ(entries(locked.NativePath()), QStringList{QStringLiteral("backup.sqlite")});
}

TEST(FolderItem, ReplacedFilesReachTheDiskBeforeTheirNameDoes) {
    // The backup copy and the data file: each written beside its target, synced, renamed
    // over the old file, and the folder synced after.
    QTemporaryDir dir;
    const FolderItem root(dir.path());
    const FolderItem source = root.Child(QStringLiteral("Tidemark.sqlite"));
    writeBytes(source.NativePath(), QByteArray(100000, 's'));
    const struct {
        const char* what;
        FolderItem target;
        std::function<void(const FolderItem&)> write;
    } cases[] = {
        {"copy", root.Child(QStringLiteral("backup.sqlite")), [&](const FolderItem& t) { source.CopyTo(t); }},
        {"text", root.Child(QStringLiteral("Tidemark.dta")),
         [](const FolderItem& t) {
             platform::TextOutputStream::WriteAllAtomically(t, QStringLiteral("Ann\t7\t3\t1960"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(c.target.NativePath(), "old");
        // The recorder watches syncs and renames that involve the target path while the write
        // runs.
        testsupport::DiskSyncRecorder syncs(c.target.NativePath());
        c.write(c.target);
        EXPECT_NE(readBytes(c.target.NativePath()), QByteArray("old"));
        // describe() prints the recorded order when the expected sequence was not seen.
        EXPECT_TRUE(syncs.syncedThenRenamedThenFolderSynced()) << syncs.describe().toStdString();
    }
}

TEST(SpecialFolder, DocumentsFollowsHomeAndResourcesLiesBesideTheProgram) {
    testsupport::TempHome home;
    // Documents is compared with the documents path that the TempHome helper reports.
    EXPECT_EQ(platform::SpecialFolder::Documents().NativePath(), QDir::toNativeSeparators(home.documents()));
    EXPECT_EQ(platform::SpecialFolder::Resources().NativePath(),
              QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QStringLiteral("/resources")));
}

TEST(SpecialFolder, ResourcesOfAnInstalledProgramLieUnderShare) {
    // <prefix>/bin/Tidemark finds <prefix>/share/tidemark/resources; a resources folder beside
    // the program (the build's layout) wins; with neither, the place beside the program is named.
    QTemporaryDir prefix;
    const QString bin = prefix.path() + QStringLiteral("/bin");
    const QString installed = prefix.path() + QStringLiteral("/share/tidemark/resources");
    ASSERT_TRUE(QDir().mkpath(bin));
    const auto resourcesOf = [&] {
        return platform::SpecialFolder::ResourcesOf(bin, QStringLiteral("Tidemark")).NativePath();
    };
    // Each mkpath adds one candidate. The folder beside the program is created last, to show that
    // it outranks the installed one.
    EXPECT_EQ(resourcesOf(), QDir::toNativeSeparators(bin + QStringLiteral("/resources")));
    ASSERT_TRUE(QDir().mkpath(installed));
    EXPECT_EQ(resourcesOf(), QDir::toNativeSeparators(installed));
    ASSERT_TRUE(QDir().mkpath(bin + QStringLiteral("/resources")));
    EXPECT_EQ(resourcesOf(), QDir::toNativeSeparators(bin + QStringLiteral("/resources")));
}

TEST(TextStreams, WriteThenReadWholeText) {
    QTemporaryDir dir;
    const FolderItem file = FolderItem(dir.path()).Child(QStringLiteral("Tidemark.dta"));
    // The text holds a non-ASCII letter and a CRLF and is written in two pieces. ReadAll must
    // return it unchanged.
    const QString text = QStringLiteral("Zoë Ann\t7\t3\t1960\r\nsecond line");
    auto out = platform::TextOutputStream::Create(file);
    out->Write(text.left(5));
    out->Write(text.mid(5));
    out->Close();
    // A second Close is accepted without error.
    out->Close();

    auto in = platform::TextInputStream::Open(file);
    EXPECT_EQ(in->ReadAll(), text);
    in->Close();
    // Once closed, both streams refuse further use with IOException.
    EXPECT_THROW(in->ReadAll(), IOException);
    EXPECT_THROW(out->Write(QStringLiteral("more")), IOException);
}

TEST(TextStreams, WrittenFileIsReadableAndWritableByItsOwnerOnly) {
    // Under the usual umask a new file would be readable by everybody, and a replaced file
    // would keep what the old one allowed.
    const mode_t umaskBefore = ::umask(022);
    QTemporaryDir dir;
    const FolderItem file = FolderItem(dir.path()).Child(QStringLiteral("Tidemark.dta"));
    const QByteArray path = QFile::encodeName(file.NativePath());
    const auto modeOf = [&] {
        struct stat info = {};
        // Keeps only the permission bits; -1 means stat failed.
        return ::stat(path.constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    };
    const struct {
        const char* what;
        int before; // -1: no file yet
    } cases[] = {{"new file", -1}, {"readable by everybody", 0644}, {"writable by everybody", 0666}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(file.NativePath());
        if (c.before >= 0) {
            writeBytes(file.NativePath(), "old");
            ASSERT_EQ(::chmod(path.constData(), mode_t(c.before)), 0);
        }
        platform::TextOutputStream::WriteAllAtomically(file, QStringLiteral("Ann\t7\t3\t1960"));
        // Whatever mode the old file had, the written file ends up 0600.
        EXPECT_EQ(modeOf(), 0600);
        EXPECT_EQ(readBytes(file.NativePath()), QByteArray("Ann\t7\t3\t1960"));
    }
    ::umask(umaskBefore);
}

TEST(TextStreams, TextThatIsNotUtf8ReadsAsWindows1252) {
    QStringDecoder windows1252("windows-1252");
    if (!windows1252.isValid())
        GTEST_SKIP() << "this Qt has no Windows-1252 codec to compare with";
    QTemporaryDir dir;
    const FolderItem file = FolderItem(dir.path()).Child(QStringLiteral("Tidemark.dta"));
    QByteArray bytes("Jos");
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        bytes.append(char(byte));
    // The run of high bytes is not valid UTF-8, so the reader must fall back to Windows-1252. The
    // result must equal Qt's own decoding of the same bytes.
    writeBytes(file.NativePath(), bytes);
    const QString text = platform::TextInputStream::Open(file)->ReadAll();
    EXPECT_EQ(text, windows1252(bytes));
    // No byte may turn into the replacement character.
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

TEST(TextStreams, OpenErrorsAreIOExceptions) {
    QTemporaryDir dir;
    const FolderItem root(dir.path());
    try {
        platform::TextInputStream::Open(root.Child(QStringLiteral("none.dta")));
        FAIL() << "no exception";
    } catch (const IOException& error) {
        // An open error carries a non-zero error number, the file's name and its kind name.
        EXPECT_NE(error.ErrorNumber, 0);
        EXPECT_TRUE(error.Message.contains(QStringLiteral("none.dta")));
        EXPECT_EQ(error.kindName(), QStringLiteral("IOException"));
    }
    // Opening or creating a folder throws, and so does creating a file in a folder that does not
    // exist.
    EXPECT_THROW(platform::TextInputStream::Open(root), IOException);
    EXPECT_THROW(platform::TextOutputStream::Create(root), IOException);
    EXPECT_THROW(platform::TextOutputStream::Create(root.Child(QStringLiteral("no")).Child(QStringLiteral("x"))),
                 IOException);
}

TEST(TextStreams, WritingIsAllOrNothing) {
    QTemporaryDir dir;
    const FolderItem file = FolderItem(dir.path()).Child(QStringLiteral("Tidemark.dta"));
    platform::TextOutputStream::WriteAllAtomically(file, QStringLiteral("old"));
    platform::TextOutputStream::WriteAllAtomically(file, QStringLiteral("new"));
    EXPECT_EQ(readBytes(file.NativePath()), QByteArray("new"));

    // Until the stream is closed the old file stands; an error on the way keeps it.
    try {
        auto out = platform::TextOutputStream::Create(file);
        out->Write(QStringLiteral("half"));
        EXPECT_EQ(readBytes(file.NativePath()), QByteArray("new"));
        // The exception leaves the scope and destroys the unclosed stream, which must not replace
        // the file.
        throw std::runtime_error("interrupted");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(readBytes(file.NativePath()), QByteArray("new"));
    // Nor is any temporary file left beside it.
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Tidemark.dta")});

    // A stream dropped without Close still delivers what was written.
    platform::TextOutputStream::Create(file)->Write(QStringLiteral("dropped"));
    // The unnamed stream is destroyed at the end of its statement, so by this line the file has
    // been replaced.
    EXPECT_EQ(readBytes(file.NativePath()), QByteArray("dropped"));
}

TEST(ProtectedFiles, OnlyTheProtectedFilesThemselvesAreRefused) {
    // The spellings that lead to a protected file are tried through the whole program; here,
    // what must still be saved: near names, the same names elsewhere, and a store kept through a
    // link, whose companions lie beside the file it leads to.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString real = dir.path() + QStringLiteral("/drive");
    const QString data = dir.path() + QStringLiteral("/data");
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QDir().mkpath(data));
    writeBytes(real + QStringLiteral("/kept.sqlite"), "store");
    const QString store = data + QStringLiteral("/Tidemark.sqlite");
    // data/Tidemark.sqlite is a link to drive/kept.sqlite, so the store's real file and its
    // companions lie in drive.
    ASSERT_TRUE(QFile::link(real + QStringLiteral("/kept.sqlite"), store));
    platform::ProtectedFiles files;
    // AddDatabase protects the store with one reason and its companion files with another. Add
    // protects a single file.
    files.AddDatabase(store, QStringLiteral("store"), QStringLiteral("companion"));
    files.Add(data + QStringLiteral("/Tidemark.dta"), QStringLiteral("data"));

    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {real + QStringLiteral("/kept.sqlite"), QStringLiteral("store")},
        {real + QStringLiteral("/kept.sqlite-wal"), QStringLiteral("companion")},
        {data + QStringLiteral("/Tidemark.sqlite-journal"), QStringLiteral("companion")},
        {data + QStringLiteral("/Tidemark.dta"), QStringLiteral("data")},
        {data + QStringLiteral("/Tidemark.sqlite.pdf"), {}},
        {data + QStringLiteral("/Tidemark.sqlite-journal2"), {}},
        {data + QStringLiteral("/tidemark.sqlite"), {}},
        {real + QStringLiteral("/Tidemark.dta"), {}},
        {real + QStringLiteral("/Tidemark.sqlite-shm"), {}},
        {dir.path() + QStringLiteral("/missing/Tidemark.sqlite"), {}},
        {QString(), {}},
    };
    // Every path that is not the real store, one of its companions or the data file gets an empty
    // reason. That includes near names, a name in another case, the same names in the other
    // folder, a missing folder and an empty path.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(files.ReasonFor(c.path), c.reason);
    }
}
