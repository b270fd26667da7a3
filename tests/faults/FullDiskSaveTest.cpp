// Saving onto a full disk. An edited reading saved onto a full disk, then again once space is
// freed: the failed save reports the disk error once and leaves the table connection in one
// clear state, so the next Done simply saves and Undo simply discards. A PDF or a backup the
// disk has room for only part of: the message says the disk is full.
#include "ScopedMount.h"

#include "binding/connection/TableConnection.h"
#include "binding/controls/TextField.h"
#include "platform/database/RowSet.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "platform/files/IOException.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/PDFDocument.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using faulttest::ScopedMount;

namespace {

class FullDiskSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QString why;
        m_mount = ScopedMount::tmpfs(m_dir.path(), 256 * 1024, &why);
        if (!m_mount)
            GTEST_SKIP() << "no small file system can be mounted here to fill: " << why.toStdString();
        m_path = m_dir.path() + QStringLiteral("/Tidemark.sqlite");
        {
            platform::SQLiteDatabase db{platform::FolderItem(m_path)};
            db.CreateDatabase();
            db.ExecuteSQL(QStringLiteral("CREATE TABLE Readings (ID INTEGER PRIMARY KEY, Reading INTEGER, "
                                         "Medication TEXT)"));
            db.ExecuteSQL(QStringLiteral("INSERT INTO Readings (Reading, Medication) VALUES (101, 'Med 1')"));
            db.Close();
        }
        m_scope = std::make_unique<platform::ScopedResponder>(responder);
        window = new platform::DesktopWindow();
        connection = new BindKit::TableConnection(window);
        connection->Table = QStringLiteral("Readings");
        medication = new BindKit::TextField(window, QStringLiteral("txtMedication"));
        medication->Column = QStringLiteral("Medication");
        auto db = std::make_shared<platform::SQLiteDatabase>(platform::FolderItem(m_path));
        db->Timeout = 0;
        db->Connect();
        connection->Connection = db;
        connection->BindAllControls(window);
        connection->SetQueryRows(db->SelectSQL(QStringLiteral("SELECT * FROM Readings")));
        ASSERT_EQ(medication->Text(), QStringLiteral("Med 1"));
    }

    void TearDown() override {
        delete window.data();
        m_scope.reset();
        QFile::remove(fillerPath());
        m_mount.reset();
    }

    QString fillerPath() const { return m_dir.path() + QStringLiteral("/filler"); }

    void fillDisk() {
        QFile filler(fillerPath());
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(1024, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.write("f", 1);
        filler.flush();
    }

    // Edits the row to a large medication and presses Done with the disk full: the save fails,
    // with one message.
    void saveOnAFullDisk() {
        connection->EditRow();
        medication->SetText(largeMedication());
        fillDisk();
        connection->EditRow();
        ASSERT_EQ(responder.messageBoxTexts().size(), 1) << responder.messageBoxTexts().join('\n').toStdString();
    }

    void freeDisk() { ASSERT_TRUE(QFile::remove(fillerPath())); }

    QString storedMedication() const {
        platform::SQLiteDatabase db{platform::FolderItem(m_path)};
        db.Connect();
        auto rows = db.SelectSQL(QStringLiteral("SELECT Medication FROM Readings WHERE ID = 1"));
        return rows->Column(QStringLiteral("Medication")).StringValue();
    }

    // A medication of several pages, so writing it needs the disk.
    static QString largeMedication() { return QString(16 * 1024, QLatin1Char('m')); }

    platform::ScriptedDialogResponder responder;
    QPointer<platform::DesktopWindow> window;
    BindKit::TableConnection* connection = nullptr;
    BindKit::TextField* medication = nullptr;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ScopedMount> m_mount;
    std::unique_ptr<platform::ScopedResponder> m_scope;
    QString m_path;
};

TEST_F(FullDiskSave, DoneAfterSpaceIsFreedSimplySaves) {
    ASSERT_NO_FATAL_FAILURE(saveOnAFullDisk());
    EXPECT_TRUE(responder.messageBoxTexts().first().contains(QStringLiteral("full")));
    EXPECT_TRUE(connection->EditingRow());
    EXPECT_FALSE(connection->TransactionActive());

    freeDisk();
    responder.clear();
    connection->EditRow();
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join('\n').toStdString();
    EXPECT_FALSE(connection->EditingRow());
    EXPECT_FALSE(connection->TransactionActive());
    EXPECT_TRUE(storedMedication() == largeMedication());
}

TEST_F(FullDiskSave, UndoAfterSpaceIsFreedSimplyDiscards) {
    ASSERT_NO_FATAL_FAILURE(saveOnAFullDisk());

    freeDisk();
    responder.clear();
    connection->UndoRowChanges();
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join('\n').toStdString();
    EXPECT_FALSE(connection->EditingRow());
    EXPECT_FALSE(connection->TransactionActive());
    EXPECT_EQ(medication->Text(), QStringLiteral("Med 1"));
    EXPECT_EQ(storedMedication(), QStringLiteral("Med 1"));

    // The row can be edited and saved again at once.
    connection->EditRow();
    medication->SetText(QStringLiteral("Med 2"));
    connection->EditRow();
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join('\n').toStdString();
    EXPECT_EQ(storedMedication(), QStringLiteral("Med 2"));
}

} // namespace

namespace {

// A PDF and a backup written onto a disk with less room than they need: the disk takes the
// first part of the bytes, and the save must then say that the disk is full and which file it
// could not write, and leave no part of the file behind.
class DiskFullPartWay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_disk = m_dir.path() + QStringLiteral("/disk");
        ASSERT_TRUE(QDir().mkpath(m_disk));
        QString why;
        m_mount = ScopedMount::tmpfs(m_disk, 512 * 1024, &why);
        if (!m_mount)
            GTEST_SKIP() << "no small file system can be mounted here to fill: " << why.toStdString();
    }

    void TearDown() override { m_mount.reset(); }

    // Fills the disk until only about `room` bytes are left.
    void leaveRoom(qint64 room) {
        QStorageInfo disk(m_disk);
        QFile filler(m_disk + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        for (qint64 left = disk.bytesAvailable() - room; left > 0; left -= block.size())
            ASSERT_EQ(filler.write(block), block.size());
        ASSERT_TRUE(filler.flush());
        filler.close();
        disk.refresh();
        ASSERT_LE(disk.bytesAvailable(), room + 8192);
    }

    QStringList onDisk() const { return QDir(m_disk).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir m_dir;
    QString m_disk;
    std::unique_ptr<ScopedMount> m_mount;
};

TEST_F(DiskFullPartWay, SaysTheDiskIsFullAndNamesTheFile) {
    platform::PDFDocument pdf;
    for (int page = 0; page < 40; ++page) {
        if (page > 0)
            pdf.NextPage();
        for (int line = 0; line < 50; ++line)
            pdf.Graphics().DrawText(
                QStringLiteral("Page %1 line %2 %3").arg(page).arg(line).arg(page * 7919 + line * 104729), 40,
                40 + line * 14);
    }
    const qint64 pdfSize = pdf.data().size();
    const QString source = m_dir.path() + QStringLiteral("/Tidemark.sqlite");
    {
        QFile store(source);
        ASSERT_TRUE(store.open(QIODevice::WriteOnly));
        QByteArray bytes(200 * 1024, 's');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 31 % 251);
        store.write(bytes);
    }

    struct Case {
        const char* name;
        qint64 needs;
        std::function<void(const QString&)> save;
    };
    const Case cases[] = {
        {"pdf", pdfSize, [&](const QString& path) { pdf.Save(path); }},
        {"backup", 200 * 1024,
         [&](const QString& path) { platform::FolderItem(source).CopyTo(platform::FolderItem(path)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_disk + QStringLiteral("/filler"));
        ASSERT_GT(c.needs, 3 * 4096) << "the file must be larger than the room left";
        ASSERT_NO_FATAL_FAILURE(leaveRoom(c.needs / 3));
        const QString target = m_disk + QStringLiteral("/") + QString::fromLatin1(c.name) + QStringLiteral(".out");
        QString message;
        try {
            c.save(target);
        } catch (const platform::IOException& error) {
            message = error.Message;
        }
        EXPECT_TRUE(message.contains(QStringLiteral("the disk is full"))) << message.toStdString();
        EXPECT_TRUE(message.contains(target)) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("Unknown error"))) << message.toStdString();
        EXPECT_EQ(onDisk(), QStringList{QStringLiteral("filler")});
    }
}

} // namespace
