// Saving an edited reading onto a full disk, then again once space is freed: the failed save
// reports the disk error once and leaves the table connection in one clear state, so the next
// Done simply saves and Undo simply discards.
#include "ScopedMount.h"

#include "binding/connection/TableConnection.h"
#include "binding/controls/TextField.h"
#include "platform/database/RowSet.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
