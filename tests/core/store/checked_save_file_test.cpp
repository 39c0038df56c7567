// A file written through CheckedSaveFile replaces the old one only when every byte reached the
// disk; otherwise the old file stays as it was and the reason is known.
#include "core/store/checked_save_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "support/child_process.h"

namespace {

// An unreadable file gives a marker text instead of an empty array, so a missing file cannot pass
// for an empty one, and a failed comparison shows what happened.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// ASSERT_* returns from the function it stands in, so this must be void, and a failure here is
// recorded but does not stop the calling test.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The bytes repeat with a period of 61, which shares no factor with power-of-two block sizes, so a
// block lost, repeated or misplaced inside the file shows up in a comparison. Two seeds give
// contents that differ from the first byte on: 'A' runs from 65 to 125, 'a' starts at 97. Sums
// past the range of char wrap in the cast.
QByteArray pattern(qsizetype size, char seed) {
    QByteArray b(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) b[i] = static_cast<char>(seed + i % 61);
    return b;
}

// What a child saw after one WriteWholeFile: the result, the reason and the directory.
QVariantMap writeAndLook(const QString& dir, const QByteArray& bytes) {
    FileFailure failure;
    const QString path = dir + QStringLiteral("/data.bin");
    const bool ok = WriteWholeFile(path, bytes, &failure);
    // The result travels as a map because the child shares no variables with the parent. File and
    // directory are read here, in the child, since a disk mounted for the child alone cannot be
    // looked at from the parent. Hidden entries are listed too, so a leftover temporary file with
    // a leading dot would be seen.
    return {{QStringLiteral("ok"), ok},
            {QStringLiteral("errno"), failure.errorNumber},
            {QStringLiteral("reason"), failure.reasonText()},
            {QStringLiteral("path"), failure.path},
            {QStringLiteral("file"), readAll(path)},
            {QStringLiteral("entries"), QDir(dir).entryList(QDir::Files | QDir::Hidden)}};
}

struct LimitCase {
    const char* name;
    qsizetype size;  // bytes of the new file
    qint64 shortBy;  // how many bytes the file-size limit lacks; 0 = it fits exactly
    // Overrides shortBy: the limit becomes 0 bytes, although a shortBy of 0 would otherwise mean
    // an exact fit.
    bool nothingFits = false;
};
// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const LimitCase& c, std::ostream* os) {
    *os << c.name;
}

class FileSizeLimit : public ::testing::TestWithParam<LimitCase> {};

// Small files lie whole in a write buffer until the commit; they are the ones a buffered save
// cut short without noticing.
TEST_P(FileSizeLimit, AShortWriteKeepsTheOldFileAndSaysWhy) {
    const LimitCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The old file differs from the new one in length as well as in content: for 3000 new bytes it
    // has 1510. A half-replaced file therefore equals neither.
    const QByteArray old = pattern(c.size / 2 + 10, 'a');
    const QByteArray next = pattern(c.size, 'A');
    put(dir.filePath(QStringLiteral("data.bin")), old);
    // For SmallHalf this is 3000 - 1500 = 1500 bytes, for LargeOneByteShort 300000 - 1 = 299999.
    // The old file is already in place by now, so the limit only meets the new one.
    const qint64 limit = c.nothingFits ? 0 : c.size - c.shortBy;
    // The limit is set in a child process so that the parent can go on writing files in later
    // tests.
    const ChildOutcome child = RunInChild([&] {
        if (!LimitFileSize(limit))
            return QVariantMap{{QStringLiteral("skip"), QStringLiteral("no limit")}};
        return writeAndLook(dir.path(), next);
    });
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    // Unlike a mount, lowering this limit needs no root, so failing to set it fails the test
    // instead of skipping it.
    ASSERT_FALSE(child.report.contains(QStringLiteral("skip")));
    const bool fits = c.shortBy <= 0 && !c.nothingFits;
    EXPECT_EQ(child.report[QStringLiteral("ok")].toBool(), fits);
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("data.bin"))), fits ? next : old);
    // No temporary file is left behind either way.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("data.bin")});
    if (!fits) {
        // EFBIG is what the system gives for a write past the process's file-size limit; a full
        // disk gives ENOSPC instead and has its own test.
        EXPECT_EQ(child.report[QStringLiteral("errno")].toInt(), EFBIG);
        EXPECT_EQ(child.report[QStringLiteral("reason")].toString(),
                  QStringLiteral("ファイルが大きすぎて書き込めません。"));
        EXPECT_EQ(child.report[QStringLiteral("path")].toString(),
                  dir.filePath(QStringLiteral("data.bin")));
    }
}

// The sizes come in pairs around the limit: one byte short must keep the old file, an exact fit
// must replace it. The last argument turns the case name into the test name, so names must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, FileSizeLimit,
                         ::testing::Values(LimitCase{"SmallNothingFits", 3000, 0, true},
                                           LimitCase{"SmallOneByteShort", 3000, 1},
                                           LimitCase{"SmallHalf", 3000, 1500},
                                           LimitCase{"SmallFits", 3000, 0},
                                           LimitCase{"UnderOneBufferOneByteShort", 16383, 1},
                                           LimitCase{"UnderOneBufferFits", 16383, 0},
                                           LimitCase{"LargeOneByteShort", 300000, 1},
                                           LimitCase{"LargeFits", 300000, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// A real full disk: a small tmpfs of the child's own, filled up before the new file comes.
TEST(CheckedSaveFile, AFullDiskKeepsTheOldFileAndSaysTheDiskIsFull) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray old = pattern(5000, 'o');
    const ChildOutcome child = RunInChild([&] {
        // The mount hides whatever the directory held before, so the old file has to be written
        // after it, inside the child.
        if (!MountSmallDisk(dir.path(), 256 * 1024))
            return QVariantMap{{QStringLiteral("skip"), QStringLiteral("no tmpfs")}};
        QFile f(dir.filePath(QStringLiteral("data.bin")));
        // An empty map means the preparation failed. It has neither "skip" nor "ok", so the
        // parent's check for "ok" fails the test rather than skipping it.
        if (!f.open(QIODevice::WriteOnly) || f.write(old) != old.size()) return QVariantMap{};
        // Closing flushes the buffered bytes to the small disk while there is still room; the
        // filler comes only after that.
        f.close();
        if (!FillDisk(dir.path())) return QVariantMap{};
        return writeAndLook(dir.path(), pattern(6000, 'n'));
    });
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    if (child.report.contains(QStringLiteral("skip")))
        GTEST_SKIP() << "a small disk needs root: "
                     << child.report.value(QStringLiteral("skip")).toString().toStdString();
    ASSERT_TRUE(child.report.contains(QStringLiteral("ok")));
    EXPECT_FALSE(child.report[QStringLiteral("ok")].toBool());
    EXPECT_EQ(child.report[QStringLiteral("file")].toByteArray(), old);
    EXPECT_EQ(child.report[QStringLiteral("errno")].toInt(), ENOSPC);
    EXPECT_EQ(child.report[QStringLiteral("reason")].toString(),
              QStringLiteral("ディスクの空きが足りません。"));
    // The filler belongs to the setup; a third name here would be a temporary file left by the
    // failed save.
    EXPECT_EQ(child.report[QStringLiteral("entries")].toStringList(),
              (QStringList{QStringLiteral("data.bin"), QStringLiteral("filler")}));
}

TEST(CheckedSaveFile, AReadOnlyFileSystemKeepsTheOldFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray old = pattern(700, 'r');
    const ChildOutcome child = RunInChild([&] {
        if (!MountSmallDisk(dir.path(), 256 * 1024))
            return QVariantMap{{QStringLiteral("skip"), QStringLiteral("no tmpfs")}};
        QFile f(dir.filePath(QStringLiteral("data.bin")));
        if (!f.open(QIODevice::WriteOnly) || f.write(old) != old.size()) return QVariantMap{};
        // The file must be closed before the remount: a file system with a file still open for
        // writing refuses to become read-only.
        f.close();
        if (!RemountSmallDisk(dir.path(), true)) return QVariantMap{};
        return writeAndLook(dir.path(), pattern(900, 'n'));
    });
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    if (child.report.contains(QStringLiteral("skip"))) GTEST_SKIP() << "a small disk needs root";
    ASSERT_TRUE(child.report.contains(QStringLiteral("ok")));
    EXPECT_FALSE(child.report[QStringLiteral("ok")].toBool());
    EXPECT_EQ(child.report[QStringLiteral("file")].toByteArray(), old);
    EXPECT_EQ(child.report[QStringLiteral("errno")].toInt(), EROFS);
    EXPECT_EQ(child.report[QStringLiteral("reason")].toString(),
              QStringLiteral("読み取り専用のファイルシステムです。"));
}

TEST(CheckedSaveFile, AFolderThatIsMissingOrNotOursIsNamedAsTheReason) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileFailure missing;
    // The folder "gone" is never created, and the writer is expected to report that rather than
    // create it.
    EXPECT_FALSE(WriteWholeFile(dir.filePath(QStringLiteral("gone/data.bin")), "x", &missing));
    EXPECT_EQ(missing.errorNumber, ENOENT);
    EXPECT_EQ(missing.reasonText(), QStringLiteral("保存先のフォルダがありません。"));

    // A folder the writer may not write into: as root, the test goes on as another user.
    put(dir.filePath(QStringLiteral("data.bin")), "old");
    // Nobody keeps the write permission, but others may read and enter, so the child can still
    // read the old file and list the folder after changing user.
    QFile::setPermissions(dir.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // Root is not held back by permission bits, hence the change of user. It happens in a child so
    // that the parent keeps its own rights.
    const ChildOutcome child = RunInChild([&] {
        if (!BecomeUnprivileged({}))
            return QVariantMap{{QStringLiteral("skip"), QStringLiteral("no user")}};
        return writeAndLook(dir.path(), "new");
    });
    // Write permission comes back before the first assertion, since a failing ASSERT would leave
    // the test early and the temporary folder could then not be cleaned up.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(child.finished) << child.problem.toStdString();
    ASSERT_FALSE(child.report.contains(QStringLiteral("skip")));
    EXPECT_FALSE(child.report[QStringLiteral("ok")].toBool());
    EXPECT_EQ(child.report[QStringLiteral("errno")].toInt(), EACCES);
    EXPECT_EQ(child.report[QStringLiteral("reason")].toString(),
              QStringLiteral("書き込む権限がありません。"));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("data.bin"))), QByteArray("old"));
}

// A header that is only known at the end (the length of what follows) is written last.
// A file finished elsewhere takes the target's place whole, or not at all.
TEST(CheckedSaveFile, AFinishedFileTakesTheTargetsPlaceOrStaysWhereItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString finished = dir.filePath(QStringLiteral("voice.wav.recording"));
    const QString target = dir.filePath(QStringLiteral("voice.wav"));
    put(finished, "new");
    put(target, "old");
    FileFailure failure;
    ASSERT_TRUE(PutFinishedFileInPlace(finished, target, &failure));
    EXPECT_EQ(readAll(target), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(finished));

    // The first call moved the source away, so it is created again for the failing case.
    put(finished, "newer");
    const QString nowhere = dir.filePath(QStringLiteral("gone/voice.wav"));
    EXPECT_FALSE(PutFinishedFileInPlace(finished, nowhere, &failure));
    // The failure names the target, not the source, because the target's folder is what is
    // missing.
    EXPECT_EQ(failure.path, nowhere);
    EXPECT_EQ(failure.errorNumber, ENOENT);
    EXPECT_EQ(failure.reasonText(), QStringLiteral("保存先のフォルダがありません。"));
    EXPECT_EQ(readAll(finished), QByteArray("newer"));
    EXPECT_EQ(readAll(target), QByteArray("new"));
}

TEST(CheckedSaveFile, BytesWrittenEarlierCanBeCompletedBeforeTheCommit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    CheckedSaveFile file(path);
    ASSERT_TRUE(file.open());
    ASSERT_TRUE(file.write("HHHH"));
    ASSERT_TRUE(file.write("body"));
    // Replaces the four placeholder bytes without moving the append position: the next write goes
    // on after "body", giving 4 + 4 + 5 = 13 bytes.
    ASSERT_TRUE(file.writeAt(0, "head"));
    ASSERT_TRUE(file.write("+tail"));
    EXPECT_EQ(file.size(), 13);
    EXPECT_FALSE(QFile::exists(path));  // nothing is in place before the commit
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readAll(path), QByteArray("headbody+tail"));

    CheckedSaveFile beyond(path);
    ASSERT_TRUE(beyond.open());
    ASSERT_TRUE(beyond.write("abc"));
    // Only offsets 0 to 2 hold data, so writing at 4 would leave byte 3 undefined.
    EXPECT_FALSE(beyond.writeAt(4, "x"));  // a hole is never what a writer meant
    EXPECT_FALSE(beyond.write("more"));    // after a failure nothing more goes in
    // The failure sticks to the object: the commit is refused too, and the file committed by the
    // first writer stays.
    EXPECT_FALSE(beyond.commit());
    EXPECT_EQ(readAll(path), QByteArray("headbody+tail"));
}

TEST(CheckedSaveFile, AFileThrownAwayLeavesTheOldOneAndNoTrace) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.bin"));
    put(path, "old");
    {
        // The inner scope makes the destructor run before the checks, as it is the destructor that
        // has to discard the uncommitted bytes.
        CheckedSaveFile file(path);
        ASSERT_TRUE(file.open());
        ASSERT_TRUE(file.write("new"));
    }  // never committed
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("data.bin")});
}

}  // namespace
